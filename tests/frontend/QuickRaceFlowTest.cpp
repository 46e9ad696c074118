/*
 * Starts the game through its start options or a direct call and checks whether a race follows,
 * and with which settings. The options go in as text by name to App::LoadStartScene; the chosen
 * track, laps and riders can then be read from StaticData. The scene itself arrives over later
 * frames, so tests that need it step the engine until its name is active.
 */
#include <gtest/gtest.h>

#include "frontend/QuickRaceFlow.h"
#include "helpers/TestWorld.h"
#include "platform/App.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "race/MotocrossRaceManager.h"
#include "state/DataResources.h"
#include "state/QualityManager.h"
#include "state/StaticData.h"

class QuickRaceFlowTest : public WorldTest {
protected:
    // Runs before the base class is torn down, so loaded resources do not carry over into the next
    // test.
    ~QuickRaceFlowTest() override { Resources::Clear(); }
    /// Frames until the loader has brought `scene` in.
    bool RunUntilScene(const std::string& scene) {
        // At most 1200 frames of a sixtieth, 20 seconds of game time, so a scene that does not
        // arrive gives false instead of a hang.
        for (int i = 0; i < 1200 && SceneManager::GetActiveScene().name != scene; ++i) engine.Frame(1.0f / 60);
        return SceneManager::GetActiveScene().name == scene;
    }
};

TEST_F(QuickRaceFlowTest, APlainStartStaysOnTheHomeScreen) {
    AppOptions plain;
    ASSERT_TRUE(App::LoadStartScene(plain));
    // Two seconds of game time, in which an unwanted automatic start would have a chance to show.
    Frames(120);
    EXPECT_FALSE(QuickRaceFlow::instance);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Start");
}

TEST_F(QuickRaceFlowTest, TheNextCareerRaceIsTheFirstOpenTrackSetUpAsThePreviewWould) {
    SceneManager::LoadSceneNow("Start");
    QuickRaceFlow::Instance()->StartNextCareerRace();
    StaticData* state = StaticData::Instance();
    ASSERT_NE(state->track, nullptr);
    const TrackModel& first = DataResources::Instance()->freeRideTracks[0];
    EXPECT_EQ(state->track->id, first.id);
    EXPECT_FALSE(state->isFreeRide);
    EXPECT_EQ(state->nextTrack, first.nextId);
    EXPECT_EQ(StaticData::Opponents(), int(first.opponents.size()));
    EXPECT_EQ(StaticData::Lap(), first.lap);
    ASSERT_TRUE(RunUntilScene(first.trackScene));
    // The race manager is checked a little after the scene becomes active, not in the same frame.
    Frames(2);
    EXPECT_TRUE(MotocrossRaceManager::instance);
    EXPECT_TRUE(QuickRaceFlow::instance);  // it survives the scene change
}

TEST_F(QuickRaceFlowTest, AStartInANamedSceneDoesNotGoRacing) {
    AppOptions named;
    named.values["--scene"] = "Start";
    ASSERT_TRUE(App::LoadStartScene(named));
    EXPECT_FALSE(QuickRaceFlow::instance);
}

TEST_F(QuickRaceFlowTest, NextOpenTrackSkipsClosedTracksAndWraps) {
    SceneManager::LoadSceneNow("Start");
    DataResources* data = DataResources::Instance();
    ASSERT_NE(data, nullptr);
    const auto& tracks = data->freeRideTracks;
    // Only the always-open first tracks of each place are open on a new profile.
    int i = QuickRaceFlow::NextOpenCareerTrack(1);
    // The search started at index 1, so a result of 0 would mean it had wrapped without finding an
    // open track.
    ASSERT_GE(i, 1);
    const auto& open = StaticData::CareerProgress();
    EXPECT_NE(std::find(open.begin(), open.end(), tracks[i].id), open.end());
    // Each track passed over must be closed, which shows that the first open one was taken and not
    // a later one.
    for (int k = 1; k < i; ++k) EXPECT_EQ(std::find(open.begin(), open.end(), tracks[k].id), open.end());
    // The track count is one past the last index, so the search has to go on from index 0, which
    // is open.
    EXPECT_EQ(QuickRaceFlow::NextOpenCareerTrack(int(tracks.size())), 0);  // wraps to the first
}

TEST_F(QuickRaceFlowTest, ARaceOptionRacesThatSceneWithTheGivenLapsAndRiders) {
    AppOptions race;
    race.values["--race"] = "TrackStadium";
    race.values["--laps"] = "2";
    race.values["--opponents"] = "8";
    ASSERT_TRUE(App::LoadStartScene(race));
    EXPECT_TRUE(RunUntilScene("TrackStadium"));
    ASSERT_NE(StaticData::Instance()->track, nullptr);
    EXPECT_EQ(StaticData::Instance()->track->trackScene, "TrackStadium");
    EXPECT_EQ(StaticData::Lap(), 2);
    EXPECT_EQ(StaticData::Opponents(), 8);
}

TEST_F(QuickRaceFlowTest, EveryLoadedRaceSceneGetsTheStoredQuality) {
    // Stored before the start, so the race scene finds it when it loads.
    StaticData::SetQuality(0);
    AppOptions race;
    race.values["--race"] = "TrackValley";
    ASSERT_TRUE(App::LoadStartScene(race));
    ASSERT_TRUE(RunUntilScene("TrackValley"));
    ASSERT_TRUE(QualityManager::instance);
    EXPECT_EQ(QualityManager::instance->lastIndex, 0);
}
