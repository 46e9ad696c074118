// The results screen with its chart, the trophy announcement, the tiles of what came within
// reach, and the trophy cabinet, drawn as a player sees them (see ScreenShots.h).
#include <gtest/gtest.h>

#include "frontend/CareerMenu.h"
#include "frontend/MenuTabs.h"
#include "frontend/PreviewTrack.h"
#include "frontend/ScreenShots.h"
#include "frontend/TrophyManager.h"
#include "frontend/TrophyTab.h"
#include "frontend/UnlockedManager.h"
#include "platform/PlayerPrefs.h"
#include "platform/Random.h"
#include "platform/ui/Text.h"
#include "race/FinishResultManager.h"
#include "state/DataResources.h"
#include "state/StaticData.h"

namespace {
RiderPositions Order() {
    RiderPositions p;
    const struct {
        int id;
        const char* name;
        const char* total;
        const char* best;
    } rows[] = {{0, "Player", "03:12:481", "01:02:907"}, {3, "Kenji", "03:13:050", "01:03:118"},
                {2, "Dani", "03:15:772", "01:03:640"},   {5, "Marta", "03:18:204", "01:04:410"},
                {1, "Luca", "03:21:936", "01:05:052"}};
    for (const auto& r : rows) {
        p.riders.push_back(r.id);
        p.allUserInfo.push_back(RiderDetail{r.id, r.name, r.total, r.best, 5600, 190, true});
    }
    return p;
}

/// Three laps: the player starts fourth, climbs to second, wins at the line.
RaceLapChart Laps() {
    RaceLapChart c;
    c.riders = {{0, {4, 2, 1}, {66.1f, 129.0f, 192.5f}},  {1, {3, 4, 5}, {65.8f, 130.2f, 201.9f}},
                {2, {1, 3, 3}, {64.2f, 129.6f, 195.8f}},  {3, {2, 1, 2}, {64.9f, 128.7f, 193.0f}},
                {5, {5, 5, 4}, {67.0f, 131.5f, 198.2f}}};
    return c;
}

class ResultScreens : public ScreenShotTest {
protected:
    void RunFor(float seconds) {
        for (float t = 0; t < seconds; t += 1 / 60.0f) Frame();
    }
};

TEST_F(ResultScreens, ResultsChartTrophyAndUnlocks) {
    Random::InitState(7);
    StaticData* state = StaticData::Instance();
    DataResources* data = DataResources::Instance();
    ASSERT_TRUE(state && data);
    state->itemContainer.star = 95;  // the race passes the items at 100 and opens Dune Run (60)
    state->itemContainer.trackFreeRideProgress.push_back(104);
    TrackModel& final = data->freeRideTracks[4];  // Valley Final wins the Valley trophy
    state->track = &final;
    state->nextTrack = final.nextId;
    PlayerPrefs::SetString(RiderPositions::kPrefKey, ToJsonText(Order()));
    PlayerPrefs::SetString(RaceLapChart::kPrefKey, ToJsonText(Laps()));
    ASSERT_TRUE(SceneManager::LoadSceneNow("ResultMenu"));
    RunFor(1.5f);
    Shot("results");
    // The chart's panel on the right is lit by the player's gold line and bars.
    Rgb chart = Mean(0.62f, 0.25f, 0.95f, 0.85f);
    EXPECT_GT(chart.r, chart.b);
    EXPECT_EQ(FinishResultManager::instance->rows.size(), 5u);

    while (!UnlockedManager::instance->handedOver) Frame();
    RunFor(0.5f);
    Shot("results-trophy");
    EXPECT_EQ(UnlockedManager::instance->trophyText->text, "You got Valley Trophy");

    Click("Close");  // the trophy panel's OK
    RunFor(2);
    Shot("results-unlocked");
    EXPECT_GE(UnlockedManager::instance->tiles.size(), 7u);  // six items at 100 stars and Dune Run
}

TEST_F(ResultScreens, TrophyCabinet) {
    StaticData::Instance()->itemContainer.trophies = {0, 3};
    ASSERT_TRUE(SceneManager::LoadSceneNow("MainMenu"));
    Frame();
    MenuTabs* tabs = engine->FindObjectOfType<MenuTabs>();
    ASSERT_NE(tabs, nullptr);
    const int cabinetTab = tabs->IndexOf("menus/Trophies");
    ASSERT_GE(cabinetTab, 0);
    RunFor(0.6f);  // the bar shows its first tab a moment after the menu opens
    tabs->Select(cabinetTab);
    RunFor(1);
    TrophyManager* cabinet = engine->FindObjectOfType<TrophyManager>();
    ASSERT_NE(cabinet, nullptr);
    ASSERT_EQ(cabinet->spawnedTabs.size(), 6u);
    // A real click on the missing Forest trophy opens the detail panel with its clue.
    auto c = cabinet->spawnedTabs[2]->GetComponent<RectTransform>()->GetWorldCorners();
    Input::SetMousePosition(Vector2((c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2));
    Input::SetMouseButton(0, true);
    Frame();
    Input::SetMouseButton(0, false);
    Frame();
    RunFor(0.6f);
    Shot("cabinet");
    EXPECT_TRUE(cabinet->animated);
    EXPECT_EQ(cabinet->trophyName->text, "Forest");
    EXPECT_TRUE(cabinet->trophyClue->gameObject()->activeSelf());
}
TEST_F(ResultScreens, CareerAndFreeRideMenus) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("MainMenu"));
    Frame();
    MenuTabs* tabs = engine->FindObjectOfType<MenuTabs>();
    ASSERT_NE(tabs, nullptr);
    RunFor(0.6f);  // the bar shows its first tab a moment after the menu opens
    ASSERT_EQ(tabs->selected, tabs->IndexOf("menus/Career"));
    Click("Choose");  // SHOW TRACKS
    RunFor(1);
    Shot("career");
    CareerMenu* career = engine->FindObjectOfType<CareerMenu>();
    ASSERT_NE(career, nullptr);
    EXPECT_EQ(career->spawnedTabs.size(), 5u);
    Click("Race");
    RunFor(0.5f);
    Shot("career-preview");
    EXPECT_EQ(engine->FindObjectOfType<PreviewTrack>()->lapText->text, "1 Laps\n4 Riders\nEasy");

    tabs->Select(tabs->IndexOf("menus/FreeRide"));
    RunFor(1);
    Shot("freeride");
    EXPECT_TRUE(StaticData::Instance()->isFreeRide);
}
}  // namespace
