// The results scene as the game loads it: rewards in the profile file at once, the table row by
// row, the chart beside it, and the hand-over to the announcer.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "frontend/LoadingManager.h"
#include "frontend/UnlockedManager.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "platform/SceneManager.h"
#include "platform/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/LineChart.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "race/FinishDataTab.h"
#include "race/FinishResultManager.h"
#include "race/RaceChartView.h"
#include "state/DataResources.h"
#include "state/StateTestFixture.h"
#include "state/StaticData.h"
#include "ui/SoundClick.h"

namespace {
// Puts a made-up race result where the results scene looks for it, loads the scene and reads back
// both the objects on its canvas and the saved profile. CareerRace has to come first, since the
// scene takes the track, the finishing order and the lap lines from there; a case with damaged
// input spoils one of them between CareerRace and Open. Open runs a single frame, enough to check
// rewards and chart, while the table rows and announcements are checked after RunUntilHandedOver.
// The state and data pointers lead to singletons shared with the scene.
constexpr float kFrame = 1 / 60.0f;

// The position in `ids` is the finishing place, and id 0 is the player. Each place further back
// adds a second to the total time: the third rider gets 01:02:000.
RiderPositions Order(const std::vector<int>& ids) {
    RiderPositions p;
    p.riders = ids;
    for (size_t i = 0; i < ids.size(); ++i)
        p.allUserInfo.push_back(RiderDetail{ids[i], ids[i] == 0 ? "Player" : fmt::format("Rider {}", ids[i]),
                                            fmt::format("01:0{}:000", i), "00:30:000", 0, 60.0f + float(i),
                                            true});
    return p;
}

/// Lap lines of a two-lap race in which the places at the first line are the reverse of the order.
RaceLapChart Laps(const std::vector<int>& ids) {
    // With four riders the winner (i = 0) gets places 4 then 1 and the runner-up 3 then 2, so each
    // line of the chart changes height.
    RaceLapChart c;
    const int n = int(ids.size());
    for (int i = 0; i < n; ++i)
        c.riders.push_back(
            RiderLapLines{ids[size_t(i)], {n - i, i + 1}, {30.0f + float(i), 61.0f + float(i)}});
    return c;
}

class ResultScreen : public StateTest {
protected:
    void SetUp() override {
        StateTest::SetUp();
        state = StaticData::Instance();
        data = DataResources::Instance();
        ASSERT_TRUE(state && data);
    }
    /// A career race on the catalogue's career track `index`.
    void CareerRace(int index, const std::vector<int>& order) {
        // A reference into the catalogue, because state->track keeps this address after the method
        // returns; the address of a local copy would dangle.
        TrackModel& t = data->freeRideTracks[size_t(index)];
        state->track = &t;
        state->nextTrack = t.nextId;
        state->isFreeRide = false;
        PlayerPrefs::SetString(RiderPositions::kPrefKey, ToJsonText(Order(order)));
        PlayerPrefs::SetString(RaceLapChart::kPrefKey, ToJsonText(Laps(order)));
    }
    void Open() {
        ASSERT_TRUE(SceneManager::LoadSceneNow("ResultMenu"));
        engine->Frame(kFrame);
        results = FinishResultManager::instance.get();
        ASSERT_NE(results, nullptr);
    }
    void RunUntilHandedOver() {
        // Gives up after 600 frames, ten seconds of game time, so a screen that never hands over
        // fails the assertion instead of hanging the run.
        for (int i = 0; i < 600 && !UnlockedManager::instance->handedOver; ++i) engine->Frame(kFrame);
        ASSERT_TRUE(UnlockedManager::instance->handedOver);
    }
    // Parses the file again instead of looking at state->itemContainer, so a reward that was added
    // only in memory is not enough to pass.
    ModelContainer ProfileOnDisk() const {
        ModelContainer m;
        EXPECT_TRUE(FromJsonText(Read("Inventory.json"), m));
        return m;
    }
    // Callers also ask for objects that should be inactive, such as the row template. Gives null
    // when the canvas or the path is missing.
    static GameObject* Find(const std::string& path) {
        GameObject* canvas = GameObject::Find("ResultCanvas");
        Transform* t = canvas ? canvas->transform()->Find(path) : nullptr;
        return t ? t->gameObject() : nullptr;
    }

    std::string moneyText() const { return results->moneyText ? results->moneyText->text : ""; }
    static bool Contains(const std::vector<int>& v, int x) {
        return std::find(v.begin(), v.end(), x) != v.end();
    }

    StaticData* state = nullptr;
    DataResources* data = nullptr;
    FinishResultManager* results = nullptr;
};

TEST_F(ResultScreen, ACareerWinIsInTheProfileFileAsSoonAsTheScreenRuns) {
    // Valley Final: the last track of its place wins the Valley trophy. Quitting on the results
    // screen must keep everything, the trophy included.
    state->itemContainer.trackFreeRideProgress.push_back(104);
    const ModelContainer before = state->itemContainer;
    CareerRace(4, {0, 1, 2, 3});
    Open();
    const ModelContainer disk = ProfileOnDisk();
    EXPECT_EQ(disk.money, before.money + results->reward.money);
    EXPECT_EQ(disk.star, before.star + results->reward.star);
    EXPECT_EQ(disk.trophies, (std::vector<int>{0}));
    EXPECT_EQ(moneyText(), fmt::format("+{}", results->reward.money));
}

TEST_F(ResultScreen, AWinOpensTheNextCareerTrackAndTheAnnouncerShowsIt) {
    CareerRace(0, {0, 1, 2, 3});  // Meadow Sprint opens Hay Bale Bends (101, index 1)
    Open();
    EXPECT_TRUE(Contains(ProfileOnDisk().trackFreeRideProgress, 101));
    RunUntilHandedOver();
    EXPECT_TRUE(results->unlockedNewTrack);
    // idTrack is the position in freeRideTracks, 1, and not the track id 101 that went into the
    // profile.
    EXPECT_EQ(results->idTrack, 1);
    for (int i = 0; i < 120; ++i) engine->Frame(kFrame);
    UnlockedManager* announcer = UnlockedManager::instance.get();
    ASSERT_FALSE(announcer->shown.empty());
    EXPECT_EQ(announcer->shown.back(), data->freeRideTracks[1].trackSpritePath);
    EXPECT_TRUE(Find("UnlockedPanel")->activeSelf());
}

TEST_F(ResultScreen, RowsFollowTheOrderWithTheirBackgrounds) {
    CareerRace(0, {3, 2, 0, 1, 4});
    Open();
    RunUntilHandedOver();
    ASSERT_EQ(results->rows.size(), 5u);
    // Backgrounds alternate by place, odd for the first and fifth, even for the second and fourth.
    // The player is third, where his own sprite takes the place of row_odd.
    const char* sprites[] = {"UI/Results/row_odd", "UI/Results/row_even", "UI/Results/row_player",
                             "UI/Results/row_even", "UI/Results/row_odd"};
    const char* names[] = {"Rider 3", "Rider 2", "Player", "Rider 1", "Rider 4"};
    for (size_t i = 0; i < 5; ++i) {
        auto* tab = results->rows[i]->GetComponent<FinishDataTab>();
        ASSERT_NE(tab, nullptr);
        EXPECT_EQ(tab->noText->text, fmt::format("{}.", i + 1));
        EXPECT_EQ(tab->nameText->text, names[i]);
        ASSERT_TRUE(tab->backgroundImage->sprite);
        EXPECT_EQ(tab->backgroundImage->sprite->path, sprites[i]);
    }
    EXPECT_FALSE(Find("Table/RowTemplate")->activeSelf());
}

TEST_F(ResultScreen, TheTrophyIsAnnouncedFirst) {
    state->itemContainer.trackFreeRideProgress.push_back(104);
    CareerRace(4, {0, 1, 2, 3});
    Open();
    RunUntilHandedOver();
    EXPECT_TRUE(Find("TrophyPanel")->activeSelf());
    EXPECT_EQ(Find("TrophyPanel/Line")->GetComponent<Text>()->text, "You got Valley Trophy");
    EXPECT_TRUE(UnlockedManager::instance->shown.empty());  // the tiles wait for the panel to close
}

TEST_F(ResultScreen, TheChartHasOneLinePerRiderWithThePlayerOnTop) {
    CareerRace(0, {1, 0, 2, 3});
    Open();
    GameObject* chart = Find("Chart");
    ASSERT_TRUE(chart->activeSelf());
    auto* view = chart->GetComponent<RaceChartView>();
    const LineChart* lines = view->placeChart.get();
    ASSERT_EQ(lines->lines.size(), 4u);
    // The player's line comes last in the list, although he is second in the stored record; that
    // is what puts it on top.
    EXPECT_EQ(lines->lines.back().color, view->playerColor);
    EXPECT_GT(lines->lines.back().width, lines->lines.front().width);
    ASSERT_EQ(lines->lines.back().points.size(), 2u);
    // The player crossed the first line third of four and the finish second.
    EXPECT_FLOAT_EQ(lines->lines.back().points[0].y, 1.0f / 3.0f);
    // The heights fit (4 - place) / 3. The player is i = 1 in Laps, which gives him places 3 and
    // 2: (4 - 3) / 3 = 1/3, then (4 - 2) / 3 = 2/3.
    EXPECT_FLOAT_EQ(lines->lines.back().points[1].y, 2.0f / 3.0f);
    EXPECT_EQ(view->lapChart->bars.size(), 2u);  // the player's two laps
}

TEST_F(ResultScreen, ABrokenLapRecordLeavesOnlyTheChartOut) {
    CareerRace(0, {0, 1, 2, 3});
    // Has to follow CareerRace, which stores a good record. This one parses as JSON but
    // contradicts itself: a single rider in place 9, with no time to go with it.
    PlayerPrefs::SetString(RaceLapChart::kPrefKey,
                           "{\"riders\": [{\"riderId\": 0, \"places\": [9], \"times\": []}]}");
    Open();
    EXPECT_FALSE(Find("Chart")->activeSelf());
    RunUntilHandedOver();
    EXPECT_EQ(results->rows.size(), 4u);
}

TEST_F(ResultScreen, WithoutAReadableOrderNothingIsPaidAndTheScreenGoesOn) {
    for (const char* stored : {"", "not json"}) {
        SCOPED_TRACE(stored);
        // Stores a complete race first; after that just the finishing order is spoilt. The lap
        // record stays readable, so the chart below is hidden for want of an order.
        CareerRace(0, {0, 1, 2, 3});
        if (*stored)
            PlayerPrefs::SetString(RiderPositions::kPrefKey, stored);
        else
            PlayerPrefs::DeleteKey(RiderPositions::kPrefKey);
        const std::string before = ToJsonText(state->itemContainer);
        LogCapture log;
        Open();
        EXPECT_TRUE(log.Contains("riderids"));
        EXPECT_EQ(ToJsonText(state->itemContainer), before);
        EXPECT_EQ(moneyText(), "+0");
        EXPECT_FALSE(Find("Chart")->activeSelf());
        RunUntilHandedOver();
        EXPECT_TRUE(results->rows.empty());
        EXPECT_FALSE(results->unlockedNewTrack);
    }
}

TEST_F(ResultScreen, ARaceWithoutACatalogueTrackPaysNothingButShowsTheTable) {
    CareerRace(0, {0, 1, 2});
    // nextTrack is still set from CareerRace, so this win also shows that the next track is not
    // opened when the finished one is unknown.
    state->track = nullptr;
    const std::string before = ToJsonText(state->itemContainer);
    LogCapture log;
    Open();
    EXPECT_TRUE(log.Contains("no catalogue track"));
    EXPECT_EQ(ToJsonText(state->itemContainer), before);
    RunUntilHandedOver();
    EXPECT_EQ(results->rows.size(), 3u);
    EXPECT_FALSE(results->unlockedNewTrack);
}
TEST_F(ResultScreen, HomeAndRestartLeaveOnceThroughTheLoader) {
    const struct {
        const char* what;
        bool home;
        bool hasTrack;
        const char* scene;
    } cases[] = {{"home", true, true, "MainMenu"},
                 {"restart", false, true, "TrackValley"},
                 {"restart without a track", false, false, "MainMenu"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the loader left over from the case before, so each case begins with no load
        // under way.
        if (LoadingManager* loader = LoadingManager::instance.get()) Destroy(loader->gameObject());
        CareerRace(0, {1, 0});
        Open();
        // Cleared after Open, so the screen starts with a track and it is the Restart press that
        // meets the missing one.
        if (!c.hasTrack) state->track = nullptr;
        LogCapture log;
        // Four presses in a row: the case's own button, Home, then both again. Just the first may
        // act, so Restart followed by Home must still load the track.
        for (int i = 0; i < 2; ++i) {
            if (c.home)
                results->Home();
            else
                results->Restart();
            results->Home();  // whatever comes second is one press too many
        }
        EXPECT_TRUE(results->isLoading);
        int loads = 0;
        for (const std::string& line : log.Lines())
            if (line.rfind("loading scene ", 0) == 0) {
                ++loads;
                EXPECT_EQ(line, std::string("loading scene ") + c.scene);
            }
        EXPECT_EQ(loads, 1);
    }
}
}  // namespace

TEST_F(ResultScreen, TheHomeButtonClicksOnceAsItLeaves) {
    CareerRace(0, {1, 0});
    Open();
    auto* click = FindObjectOfType<SoundClick>();
    ASSERT_NE(click, nullptr);
    GameObject* home = Find("Home");
    ASSERT_NE(home, nullptr);
    auto c = home->GetComponent<RectTransform>()->GetWorldCorners();
    Input::SetMousePosition(Vector2((c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2));
    Input::SetMouseButton(0, true);
    // Press and release get a frame each, so the input sees the button go down and then come up;
    // the click needs both.
    engine->Frame(kFrame);
    Input::SetMouseButton(0, false);
    engine->Frame(kFrame);
    EXPECT_TRUE(results->isLoading);
    EXPECT_EQ(click->clicksPlayed(), 1);
}
