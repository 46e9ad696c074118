// Crash, ragdoll and restart on the real bike templates, headless on a small test circuit.
#include <gtest/gtest.h>

#include "bike/MotocrossController.h"
#include "bike/MotocrossRagdoll.h"
#include "helpers/TestRace.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "platform/physics/Collision.h"
#include "race/MotocrossRaceManager.h"
#include "race/MotocrossUserInfo.h"
#include "rider/MotocrossAnimator.h"
#include "routing/MotocrossWaypointTracker.h"
#include "state/StaticData.h"

namespace {
// Adds two ways of watching a crash from outside the bike: counting the ragdolls left on the track
// and timing the change of a rider's record.
class MotocrossCrashTest : public TestRace {
protected:
    int RagdollCount() const {
        // Riders still on their bikes carry a ragdoll component of their own, so those are taken
        // off. With four found and three riders still holding one, a single fallen ragdoll
        // remains.
        return int(engine.FindObjectsOfType<MotocrossRagdoll>().size()) - LiveRiders();
    }
    int LiveRiders() const {
        int n = 0;
        for (auto& r : race->allUserInfo)
            if (r && r->GetComponent<MotocrossController>()->currentRagdoll) ++n;
        return n;
    }
    /// Seconds until the rider's record moves to another bike.
    float TimeToRestart(int id, float limit) {
        // Only the address is compared, so the old record may be destroyed while waiting. If no
        // change comes, the loop ends at the limit, and that time fails a check against the delay.
        const MotocrossUserInfo* before = race->RecordOf(id);
        float t = 0;
        while (race->RecordOf(id) == before && t < limit) {
            engine.Frame(kDt);
            t += kDt;
        }
        return t;
    }
};

TEST_F(MotocrossCrashTest, ABodyCollisionAtTheBreakingForceDoesNotCrashButAboveItDoes) {
    MotocrossController* bike = Bike(1);
    ASSERT_TRUE(bike && bike->isStarted);
    Collision hit;
    // The controller divides the impulse by the physics step to get a force, so this product comes
    // out as exactly brokenForce. The threshold itself does not crash the bike; one per cent more
    // does.
    hit.impulse = Vector3(0, 0, bike->brokenForce * Time::fixedDeltaTime());
    bike->OnCollisionEnter(hit);
    EXPECT_FALSE(bike->isFalling);
    EXPECT_NEAR(Vec3::Magnitude(bike->impulse), bike->brokenForce, 1.0f);
    hit.impulse *= 1.01f;
    bike->OnCollisionEnter(hit);
    EXPECT_TRUE(bike->isFalling);
    EXPECT_TRUE(bike->IsBroken);
}

TEST_F(MotocrossCrashTest, AWheelForceReachingTheThresholdCrashesTheRider) {
    MotocrossController* bike = Bike(1);
    ASSERT_TRUE(bike);
    // Standing on its wheels under the normal threshold must not crash the bike. That makes the
    // lowered threshold the cause of the crash below.
    Frames(30);
    EXPECT_FALSE(bike->isFalling);
    // The bike's own weight on its wheels is far above this threshold.
    bike->wheelCollideForce = 200;
    LogCapture log;
    Frames(1);
    EXPECT_TRUE(bike->isFalling);
    EXPECT_TRUE(log.Contains("Crash Wheel of " + bike->gameObject()->name + " with Force "));
}

TEST_F(MotocrossCrashTest, ACrashSwapsTheRiderForOneRagdollAndASecondCallChangesNothing) {
    MotocrossController* bike = Bike(1);
    ASSERT_TRUE(bike);
    Frames(60);
    GameObject* backup = bike->backupRider.get();
    ASSERT_TRUE(backup);
    EXPECT_FALSE(backup->activeSelf());
    bike->SetupBody(true);
    // A copy, not a reference: it is compared at the end to show that the second crash did not
    // move the backup again.
    const Vector3 backupAt = backup->transform()->position();
    EXPECT_LT(Vec3::Distance(backupAt, bike->transform()->position()), 1e-3f);
    ASSERT_TRUE(bike->rag);
    EXPECT_FALSE(bike->GetComponent<MotocrossAnimator>()->enabled());
    // Destroyed objects go at the end of a frame, so the rider on the bike can be checked only
    // after some frames have run.
    Frames(2);
    EXPECT_FALSE(bike->riderContainer);  // the rider on the bike is gone
    // Answers true for a bike that has already fallen, without setting up another fall.
    EXPECT_TRUE(bike->SetupForFalling());
    const MotocrossRagdoll* first = bike->rag.get();
    Frames(10);
    // Both ways into a crash are tried again, the direct call and a collision far above the
    // breaking force. Neither may make a second ragdoll or replace the first.
    bike->SetupBody(true);
    Collision hit;
    hit.impulse = Vector3(0, 0, 1e6f);
    bike->OnCollisionEnter(hit);
    EXPECT_EQ(bike->rag.get(), first);
    EXPECT_EQ(RagdollCount(), 1);
    EXPECT_EQ(backup->transform()->position(), backupAt);
    EXPECT_TRUE(bike->IsBroken);
}

TEST_F(MotocrossCrashTest, TheFallenRagdollLandsOnTheTrackAndTheBikeTumblesFree) {
    MotocrossController* bike = Bike(1);
    Frames(120);
    const float speed = bike->currentSpeed;
    bike->SetupBody(true);
    MotocrossRagdoll* rag = bike->rag.get();
    ASSERT_TRUE(rag);
    // A computer rider restarts after 3 s, which would remove the ragdoll, so the bones have to be
    // read before that.
    Frames(100);  // before the restart
    for (auto& bone : rag->bones) {
        EXPECT_GT(bone->position().y, -0.6f) << bone->name;  // not through the world
        EXPECT_LT(bone->position().y, 1.5f) << bone->name;
    }
    // Only a bike that was moving has left its grid slot. For such a bike the body must lie where
    // the crash happened and not back at the start.
    if (speed > 5) {
        EXPECT_GT(Vec3::Distance(rag->bones[0]->position(), track.grid[1]->position()), 5.0f);
    }
}

struct RestartCase {
    int id;
    float delay;
};

// Runs each test below once for the player and once for a computer rider, who differ in their
// restart delay and in who drives afterwards.
class MotocrossRestartTest : public MotocrossCrashTest, public ::testing::WithParamInterface<RestartCase> {};

TEST_P(MotocrossRestartTest, TheBackupTakesOverAfterTheDelayWithTheRidersRaceState) {
    const RestartCase c = GetParam();
    Frames(60);
    MotocrossController* bike = Bike(c.id);
    ASSERT_TRUE(bike);
    MotocrossUserInfo* record = race->RecordOf(c.id);
    auto* tracker = bike->GetComponent<MotocrossWaypointTracker>();
    tracker->SetLapMultiplier(1);
    // One full lap plus 40 m puts the rider in the second lap. The frame that follows lets the
    // record take this over, so the restart has a state other than the starting one to carry
    // across.
    tracker->SetRealProgress(tracker->realTotalDistance + 40);
    Frames(1);
    ASSERT_EQ(record->currentLap, 2);
    const auto laps = record->dateTimes.size();
    const float progress = tracker->RealProgress();
    const float routeProgress = tracker->Progress();
    GameObject* backup = bike->backupRider.get();
    // A Ref reads as empty once its object is destroyed, which a raw pointer cannot show. The
    // check after the restart depends on this.
    Ref<MotocrossController> crashed = bike;

    bike->SetupBody(true);
    // Two frames of slack: one because the wait is counted in whole frames, and one for the order
    // in which the crash and the timer are updated.
    EXPECT_NEAR(TimeToRestart(c.id, 10), c.delay, 2 * kDt);
    MotocrossUserInfo* next = race->RecordOf(c.id);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->gameObject(), backup);
    EXPECT_TRUE(backup->activeSelf());
    Frames(1);
    EXPECT_FALSE(crashed);  // the crashed bike and its ragdoll are gone
    EXPECT_EQ(RagdollCount(), 0);
    auto* nextBike = backup->GetComponent<MotocrossController>();
    auto* nextTracker = backup->GetComponent<MotocrossWaypointTracker>();
    EXPECT_TRUE(nextBike->isStarted);  // rides on at once, no start signal
    EXPECT_EQ(nextTracker->LapMultiplier(), 1);
    // At least the old progress, not equal to it, since the new bike may already have moved on in
    // the frame before this check.
    EXPECT_GE(nextTracker->RealProgress(), progress);
    EXPECT_EQ(next->currentLap, 2);
    EXPECT_EQ(next->dateTimes.size(), laps);
    EXPECT_TRUE(next->isRacing);
    EXPECT_TRUE(backup->GetComponent<MotocrossAnimator>()->started);
    // The new bike leaves its own fresh copy behind for the next crash.
    ASSERT_TRUE(nextBike->backupRider);
    // If the new bike pointed to itself as its own backup, its next crash would have nothing to
    // swap to.
    EXPECT_NE(nextBike->backupRider.get(), backup);
    EXPECT_FALSE(nextBike->backupRider->activeSelf());
    // It gets back to racing: on the route, and moving forward (computer riders).
    Frames(240);
    EXPECT_FALSE(nextBike->isFalling);
    // Nobody touches the player's throttle here, so only the computer rider can be expected to
    // gain ground along the route.
    if (c.id != 0) {
        EXPECT_GT(nextTracker->Progress(), routeProgress + 5);
    }
}

// Rider 0 is the player with a delay of 1 s, and rider 1 is a computer rider with 3 s.
INSTANTIATE_TEST_SUITE_P(PlayerAndComputer, MotocrossRestartTest,
                         ::testing::Values(RestartCase{0, 1.0f}, RestartCase{1, 3.0f}));

TEST_P(MotocrossRestartTest, TheRestartedBikeAimsAtTheRouteJustAheadNotFarDownIt) {
    const RestartCase c = GetParam();
    MotocrossController* bike = Bike(c.id);
    ASSERT_TRUE(bike);
    // Far from the world origin, where a fresh copy of the bike would measure its first move from.
    Input::SetAxis("Torque", 1);  // the player's bike rides straight on
    // Stops as soon as the bike is 110 m from the origin, or after 1200 frames if it never gets
    // there, which the next line then reports.
    for (int i = 0; i < 1200 && Vec3::Magnitude(bike->transform()->position()) < 110; ++i) Frames(1);
    ASSERT_GT(Vec3::Magnitude(bike->transform()->position()), 110);
    bike->SetupBody(true);
    TimeToRestart(c.id, 10);
    MotocrossController* next = Bike(c.id);
    // The old pointer is used for its address alone, because its bike has been replaced by now.
    ASSERT_NE(next, bike);
    auto* tracker = next->GetComponent<MotocrossWaypointTracker>();
    // Offset plus factor times a top speed of about 45 m/s, and the route's sideways jitter.
    const float normalLookAhead =
        tracker->lookAheadForTargetOffset + tracker->lookAheadForTargetFactor * 45 + 5;
    // The tracker looks further ahead the faster the bike seems to move. A first move measured
    // from the origin would be 110 m in one frame, thousands of m/s, and would throw the target
    // far down the route. Say the offset is 5 and the factor 0.1: the limit is 5 + 4.5 + 5 = 14.5
    // m. Keeping the largest distance over 60 frames catches even a single such jump.
    float farthest = 0;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        farthest =
            std::max(farthest, Vec3::Distance(tracker->target->position(), next->transform()->position()));
    }
    EXPECT_LT(farthest, normalLookAhead);
}
}  // namespace
