// The race set-up on a real track scene: grid, tuning from the catalogue track, scene objects.
#include <gtest/gtest.h>

#include "bike/MotocrossController.h"
#include "helpers/TestWorld.h"
#include "platform/PlayerPrefs.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/spline/BezierSpline.h"
#include "platform/ui/TextMesh.h"
#include "race/MotocrossRaceManager.h"
#include "race/MotocrossUserInfo.h"
#include "routing/MotocrossAIController.h"
#include "routing/MotocrossWaypoint.h"
#include "routing/MotocrossWaypointTracker.h"
#include "state/DataResources.h"
#include "state/StaticData.h"

namespace {
// Clears the loaded resources after the test, so the next one does not start with what this scene
// brought in.
class RaceSceneTest : public WorldTest {
protected:
    ~RaceSceneTest() override { Resources::Clear(); }
};

// Follows the values from the preferences and the chosen track through the race manager down to
// each rider's parts. The expected numbers come from the track itself, so tuning the catalogue
// does not break the test.
TEST_F(RaceSceneTest, ACareerRaceOnATrackSceneSpawnsAndTunesEveryRiderFromTheTrack) {
    PlayerPrefs::SetInt("opponents", 8);
    PlayerPrefs::SetInt("lap", 2);
    StaticData* data = StaticData::Instance();
    data->isFreeRide = false;
    TrackModel* track = nullptr;
    // The career tracks are the ones in freeRideTracks. The pointer leads into the catalogue's own
    // list, so the race reads the same object as the checks below.
    for (TrackModel& t : DataResources::Instance()->freeRideTracks)
        if (t.trackScene == "TrackDesert") track = &t;
    ASSERT_NE(track, nullptr);
    // The track has to be chosen before the scene loads, since the riders are tuned from it while
    // the race is set up.
    data->track = track;
    ASSERT_TRUE(SceneManager::LoadSceneNow("TrackDesert"));
    Frames(2);
    MotocrossRaceManager* m = MotocrossRaceManager::instance.get();
    ASSERT_NE(m, nullptr);
    // "opponents" counts the whole field with the player in it: 8 means eight riders, the first
    // with id 0.
    ASSERT_EQ(m->count, 8);
    EXPECT_EQ(m->riderIds[0], 0);
    // The stored lap is one below the number raced, so 2 makes three laps.
    EXPECT_EQ(m->maxLap, 3);
    ASSERT_TRUE(m->arrowTrackParent && m->arrowTrack && m->textArrowParent && m->textArrowTrack);
    EXPECT_FALSE(m->arrowTrackParent->gameObject()->activeSelf());
    ASSERT_TRUE(m->flag);
    EXPECT_FALSE(m->flag->activeSelf());
    EXPECT_TRUE(m->world);
    for (size_t i = 0; i < m->allUserInfo.size(); ++i) {
        MotocrossUserInfo* r = m->allUserInfo[i].get();
        SCOPED_TRACE(r->userName);
        EXPECT_EQ(r->riderId, m->riderIds[i]);
        EXPECT_EQ(r->maxLap, 3);
        EXPECT_TRUE(r->isRacing);
        auto* bike = r->GetComponent<MotocrossController>();
        EXPECT_FLOAT_EQ(bike->maxSpeed, track->maxSpeed);
        // Rider 0 is the player and has a torque of its own; the others share the opponents'
        // torque.
        EXPECT_FLOAT_EQ(bike->StartTorque(), r->riderId == 0 ? track->torquePlayer : track->torqueOpponent);
        EXPECT_FLOAT_EQ(r->GetComponent<MotocrossAIController>()->MinimumSpeed(), track->minimumSpeed);
        auto* tracker = r->GetComponent<MotocrossWaypointTracker>();
        EXPECT_TRUE(tracker->isRacing);
        EXPECT_FLOAT_EQ(tracker->timeChangeCircuit, 0.9f);
        EXPECT_FLOAT_EQ(tracker->minimumDistanceBack, m->distanceBackToRoad);
        auto* route = r->GetComponent<MotocrossWaypoint>();
        // At the start the default and the current route are the same one.
        EXPECT_EQ(route->defaultWaypoint.get(), m->finalWaypoint.get());
        EXPECT_EQ(route->circuitWaypoint.get(), m->finalWaypoint.get());
        // A rider may have moved a little in the two frames, so each must be within 1 of its own
        // grid place, not exactly on it.
        EXPECT_LT(Vec3::Distance(r->transform()->position(), m->allPositions[i]->position()), 1.0f);
        // Each bike has its spare rider from the start, kept inactive.
        EXPECT_TRUE(bike->backupRider && !bike->backupRider->activeSelf());
    }
    EXPECT_EQ(m->allUserInfo[0]->userName, StaticData::Username());
}
}  // namespace
