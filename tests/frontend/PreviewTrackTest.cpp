// The track preview: its text in both forms, the race settings it writes, and the start with the
// ad timer.
#include "frontend/PreviewTrack.h"

#include <gtest/gtest.h>

#include "frontend/LoadingManager.h"
#include "frontend/TrackSelection.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ui/BackStack.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTestHelpers.h"
#include "state/DataResources.h"
#include "state/StateTestFixture.h"
#include "state/StaticData.h"

namespace {
// The career form gives laps, riders and difficulty, the free-ride form name, size and riders. The
// rider count is the length of the opponents list, so five ids read as "5 Riders"; the markup in
// the size passes through unchanged.
TEST(PreviewText, CareerAndFreeRideForms) {
    TrackModel t;
    t.trackName = "Dune Run";
    t.size = "3 km<sup>2</sup>";
    t.lap = 3;
    t.opponents = {0, 1, 2, 3, 4};
    t.difficulty = "Hard";
    EXPECT_EQ(PreviewTrack::PreviewText(t, false), "3 Laps\n5 Riders\nHard");
    EXPECT_EQ(PreviewTrack::PreviewText(t, true), "Dune Run\n3 km<sup>2</sup>\n5 Riders");
}

class Preview : public StateTest {
protected:
    void SetUp() override {
        StateTest::SetUp();
        state = StaticData::Instance();
        TrackModel& t = DataResources::Instance()->freeRideTracks[3];  // Valley Loop: 2 laps, 5 riders
        TrackSelection::Store(t, 3);
        GameObject* canvas = uitest::MakeCanvas();
        GameObject* panel = uitest::MakeRect(canvas, "Preview", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 600})->gameObject();
        // The panel stays inactive until its text and picture are assigned, since showing it is
        // what fills them.
        panel->SetActive(false);
        preview = panel->AddComponent<PreviewTrack>();
        preview->lapText = uitest::MakeRect(panel, "Info", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 300})
                               ->gameObject()->AddComponent<Text>();
        preview->trackImage = uitest::MakeImage(panel, "Picture", {0, 0}, {400, 225});
    }
    StaticData* state = nullptr;
    PreviewTrack* preview = nullptr;
};

TEST_F(Preview, ShowingItDescribesTheTrackAndWritesItsRaceSettings) {
    // These values differ from the track's own, so the 5 riders, 2 laps and difficulty 2 read
    // below can only have been written by showing the panel.
    StaticData::SetOpponents(8);
    StaticData::SetLap(7);
    StaticData::SetDifficulty(0);
    preview->gameObject()->SetActive(true);
    EXPECT_EQ(preview->lapText->text, "2 Laps\n5 Riders\nMedium");
    EXPECT_EQ(StaticData::Opponents(), 5);
    EXPECT_EQ(StaticData::Lap(), 2);
    EXPECT_EQ(StaticData::Difficulty(), 2);
    EXPECT_EQ(preview->trackImage->sprite.ptr, state->trackSprite);
    ASSERT_TRUE(state->trackSprite);
    EXPECT_EQ(state->trackSprite->path, state->track->trackSpritePath);

    // The text is written when the panel becomes active, so it has to be hidden first for the
    // changed mode to show.
    preview->gameObject()->SetActive(false);
    state->isFreeRide = true;
    preview->gameObject()->SetActive(true);
    EXPECT_EQ(preview->lapText->text, "Valley Loop\n2 km<sup>2</sup>\n5 Riders");
}

// The limit is strict: a timer of exactly 180 is left at 180, while 180.5 is already past it and
// goes back to 0. The last row starts at 0 and stays there.
TEST_F(Preview, TheAdBeforeARaceComesOnlyAfterMoreThanThreeMinutes) {
    const struct {
        float timer;
        float after;
    } cases[] = {{180, 180}, {180.5f, 0}, {200, 0}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.timer);
        // The loader of the previous case is destroyed and a frame is run to let that take effect,
        // so each case starts without it. The timer is set after that frame, so nothing in the
        // frame can alter it.
        if (LoadingManager* loader = LoadingManager::instance.get()) Destroy(loader->gameObject());
        engine->Frame(1 / 60.0f);
        LoadingManager::timerAd = c.timer;
        // A new capture for each case, so a line logged by an earlier case cannot satisfy the
        // check.
        LogCapture log;
        preview->StartGame();
        EXPECT_EQ(LoadingManager::timerAd, c.after);
        EXPECT_TRUE(log.Contains("loading scene " + state->track->trackScene));
    }
}
TEST_F(Preview, EscapeClosesIt) {
    // The panel has to be open before Back is called, which reports true when something took it.
    preview->gameObject()->SetActive(true);
    EXPECT_TRUE(BackStack::Back());
    EXPECT_FALSE(preview->gameObject()->activeSelf());
}
}  // namespace
