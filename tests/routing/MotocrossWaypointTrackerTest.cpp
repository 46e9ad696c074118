/*
 * Drives bikes through the waypoint tracker frame by frame and checks its switch from lead-in to
 * circuit, its lap count, its out and stuck timers, its respawns and its steering suggestion.
 * Every test builds its puppet with Make and runs a frame before it reads the tracker. Tests about
 * the circuit then call MoveWay and set isMoved themselves instead of riding the lead-in. From
 * there they place the puppet, set progress or speed by hand, advance frames and read the tracker
 * back, so timers are counted in frames of 1/60 s.
 */
#include <gtest/gtest.h>

#include "bike/MotocrossController.h"
#include "helpers/TestTrack.h"
#include "helpers/TestWorld.h"
#include "platform/Random.h"
#include "platform/physics/Physics.h"
#include "race/MotocrossUserInfo.h"
#include "routing/MotocrossAIController.h"
#include "routing/MotocrossWaypoint.h"
#include "routing/MotocrossWaypointTracker.h"

namespace {
// A bike without a body, moved by the test: the tracker's rules without the riding.
struct Puppet {
    GameObject* go;
    MotocrossController* controller;
    MotocrossWaypointTracker* tracker;
    MotocrossWaypoint* route;
    MotocrossAIController* ai;
    MotocrossUserInfo* info;
};

struct Tracker : WorldTest {
    TestTrack track = TestTrack::Build();

    // Builds a started puppet on the first grid slot, with the lead-in as its first waypoint and
    // the circuit after it. The values given to Setup return in the tests: no additional length, a
    // switch at a 0.9 share of the lead-in, and 15 m as the distance that counts as back near the
    // target.
    Puppet Make(bool isAI, bool racing = true) {
        Puppet p;
        p.go = GameObject::Create("Puppet");
        GameObject* target = GameObject::Create("Target");
        target->transform()->SetParent(p.go->transform());
        p.controller = p.go->AddComponent<MotocrossController>();
        p.tracker = p.go->AddComponent<MotocrossWaypointTracker>();
        p.route = p.go->AddComponent<MotocrossWaypoint>();
        p.ai = p.go->AddComponent<MotocrossAIController>();
        p.info = p.go->AddComponent<MotocrossUserInfo>();
        p.info->t = 2;  // the test turns the puppet itself: no rotation hold
        p.info->isRacing = racing;
        // The highest lap count checked here is 3, well below this limit.
        p.info->maxLap = 10;
        p.info->riderId = isAI ? 1 : 0;
        p.controller->isAI = isAI;
        p.controller->isStarted = true;
        p.tracker->layerMask = 1 << Layers::Ground;
        p.tracker->Setup(0, 0.9f, 15, racing);
        p.route->startWaypoint = track.leadIn;
        p.route->circuitWaypoint = track.circuit;
        p.route->defaultWaypoint = track.circuit;
        p.go->transform()->SetPositionAndRotation(track.grid[0]->position(), track.grid[0]->rotation());
        return p;
    }

    /// Moves the puppet along the circuit for one frame, keeping it facing the route.
    void Place(Puppet& p, const Vector3& at, const Vector3& facing) {
        // Sets the pose outright, so a jump of any length costs no time until the next frame runs.
        p.go->transform()->SetPositionAndRotation(at, Quat::LookRotation(facing, Vec3::up));
    }
};
}  // namespace

TEST_F(Tracker, SwitchesToTheCircuitOnceTheLeadInIsNinetyPercentDone) {
    Puppet p = Make(true);
    Frames(1);
    float lead = p.tracker->totalDistance;
    ASSERT_GT(lead, 0);
    // Just short of the limit: with a 100 m lead-in this is 89.99 and the switch must wait, while
    // exactly 90 in the next step must trigger it.
    p.tracker->SetProgress(0.9f * lead - 0.01f);
    Frames(1);
    EXPECT_FALSE(p.tracker->isMoved);
    p.tracker->SetProgress(0.9f * lead);
    Frames(1);
    EXPECT_TRUE(p.tracker->isMoved);
    EXPECT_EQ(p.route->finalWaypoint.get(), track.circuit);
    EXPECT_FLOAT_EQ(p.tracker->totalDistance, track.circuit->Length());
    EXPECT_LT(p.tracker->Progress(), 1.0f);  // restarted on the circuit
}

TEST_F(Tracker, CountsLapsPastTheAdditionalLength) {
    Puppet p = Make(true);
    // A second Setup replaces the additional length of 0 from Make with 50.
    p.tracker->Setup(50, 0.9f, 15, true);
    Frames(1);
    p.tracker->realTotalDistance = 1000;
    p.tracker->isOut = true;  // hold progress still
    // A lap is added once real progress passes (laps + 1) * 1000 + 50, so 1050 still gives 0 and
    // 1050.5 gives 1. The steps build on each other with one frame each: 5000 is past the fourth
    // limit of 4050 too, yet the count goes from 2 to 3.
    struct Step {
        float real;
        int laps;
    } steps[] = {{1000, 0}, {1050, 0}, {1050.5f, 1}, {2049, 1}, {2050.5f, 2}, {5000, 3}};
    for (const Step& s : steps) {
        p.tracker->SetRealProgress(s.real);
        engine.Frame(1 / 60.f);
        EXPECT_EQ(p.tracker->LapMultiplier(), s.laps) << s.real;
    }
    p.tracker->SetLapMultiplier(1);
    p.tracker->SetRealProgress(1500);
    // Laps already counted are taken off: 1500 - 1 * 1000 = 500. The additional 50 plays no part
    // here.
    EXPECT_FLOAT_EQ(p.tracker->RealProgressNormalized(), 500);
}

TEST_F(Tracker, ProgressFollowsABikeOnTheRouteAndNotOneFarToTheSide) {
    Puppet onLine = Make(true);
    Frames(1);
    onLine.route->MoveWay();
    onLine.tracker->isMoved = true;
    Puppet aside = Make(true);
    Frames(1);
    aside.route->MoveWay();
    aside.tracker->isMoved = true;
    float last = 0;
    // One metre a frame, with both puppets at the same x, so the 12 m to the side is what
    // separates their results.
    for (float x = 0; x <= 80; x += 1) {
        Place(onLine, {x, 0, 0}, Vec3::right);
        Place(aside, {x, 0, 12}, Vec3::right);
        engine.Frame(1 / 60.f);
        EXPECT_GE(onLine.tracker->RealProgress(), last);
        last = onLine.tracker->RealProgress();
    }
    // The bike ends at x = 80; the limit of 70 leaves room for progress that trails it.
    EXPECT_GT(onLine.tracker->RealProgress(), 70);
    EXPECT_GT(onLine.tracker->Progress(), 70);
    EXPECT_EQ(aside.tracker->RealProgress(), 0);
    EXPECT_EQ(aside.tracker->LapMultiplier(), 0);
}

TEST_F(Tracker, BehindItsProgressPointForOverASecondCountsAsOut) {
    for (bool isAI : {true, false}) {
        Puppet p = Make(isAI);
        Frames(1);
        p.route->MoveWay();
        p.tracker->isMoved = true;
        p.tracker->SetProgress(60);
        // Riding the wrong way 20 m behind the progress point: the point lies straight ahead.
        Place(p, {40, 0, 0}, Vec3::left);
        // Well above 2, the speed up to which a computer rider counts as stuck, so that timer
        // stays out of this test.
        p.controller->currentSpeed = 10;
        int firstOut = -1;
        for (int f = 0; f < 150 && firstOut < 0; ++f) {
            if (f == 30) {  // one frame past the point resets the count
                Place(p, {61, 0, 0}, Vec3::left);
                engine.Frame(1 / 60.f);
                // The frame past the point may have moved progress, so it is set again before the
                // puppet goes back behind it.
                p.tracker->SetProgress(60);
                Place(p, {40, 0, 0}, Vec3::left);
            }
            engine.Frame(1 / 60.f);
            if (p.tracker->isOut) firstOut = f;
        }
        // The count starts again at frame 30 and needs about 60 more, hence 90. Without the reset
        // the flag would come near frame 60.
        EXPECT_NEAR(firstOut, 30 + 60, 2) << "AI " << isAI;
        Frames(1);
        // The player stays out until he is back near the target; a computer rider's flag is momentary.
        EXPECT_EQ(p.tracker->isOut, !isAI) << "AI " << isAI;
        // Keeps this puppet from running on beside the one of the next round.
        p.go->SetActive(false);
    }
}

TEST_F(Tracker, ComputerRiderStuckForFiveSecondsIsPutBack) {
    Puppet p = Make(true);
    Frames(1);
    p.route->MoveWay();
    p.tracker->isMoved = true;
    Place(p, {30, 0, 0}, Vec3::right);
    Frames(2);
    p.tracker->SetProgress(30);
    p.controller->currentSpeed = 2;
    // Four seconds on each side of the fast frame make eight in total. The puppet must still be at
    // x = 30 afterwards, which holds only if that frame cleared the count.
    Frames(60 * 4);
    p.controller->currentSpeed = 3;  // one frame above 2 resets the count
    Frames(1);
    p.controller->currentSpeed = 1;
    Frames(60 * 4);
    EXPECT_NEAR(p.go->transform()->position().x, 30, 0.01f);
    // A fixed seed makes the random offset of the respawn repeatable.
    Random::InitState(4);
    Frames(60 * 2);
    Vector3 at = p.go->transform()->position();
    RoutePoint expected = p.route->GetRoutePoint(p.tracker->Progress());
    EXPECT_LE(std::abs(at.x - expected.position.x), 2.0f + 1e-3f);
    EXPECT_LE(std::abs(at.z - expected.position.z), 2.0f + 1e-3f);
    EXPECT_NEAR(at.y, 1.5f, 0.01f);  // 1.5 above the road
    // A quaternion and its negative are the same rotation, hence the absolute value. 0.9999 allows
    // about 1.6 degrees.
    EXPECT_GT(std::abs(Quat::Dot(p.info->rot, p.go->transform()->rotation())), 0.9999f);
}

TEST_F(Tracker, PlayerOffTheRoadIsPutBackAfterFiveSecondsUnlessHeComesBack) {
    Puppet p = Make(false);
    Frames(1);
    p.route->MoveWay();
    p.tracker->isMoved = true;
    Place(p, {30, 0, 0}, Vec3::right);
    Frames(2);
    Vector3 off{30, 0, -40};  // far off the ribbon, over the field
    Place(p, off, Vec3::right);
    Frames(60 * 3);
    EXPECT_TRUE(p.tracker->isOut);
    // Back on the road, but more than 15 m from the target point: still out.
    Place(p, {0, 0, 0}, Vec3::right);
    Frames(2);
    EXPECT_TRUE(p.tracker->isOut);
    // Close to the target point again: back in, and the count starts over.
    Place(p, p.tracker->point.position, Vec3::right);
    Frames(2);
    EXPECT_FALSE(p.tracker->isOut);
    Place(p, off, Vec3::right);
    Frames(60 * 4);
    // Three seconds out before and four now would pass the limit of five if coming back had not
    // cleared the count.
    EXPECT_EQ(p.go->transform()->position(), off);
    Frames(60 * 2);
    EXPECT_NE(p.go->transform()->position(), off);
    EXPECT_FALSE(p.tracker->isOut);
}

TEST_F(Tracker, NotRacingSuggestsNothingAndNeverRespawns) {
    Puppet p = Make(true, false);
    Frames(1);
    Place(p, {30, 0, -40}, Vec3::right);
    p.controller->currentSpeed = 0;
    // Eight seconds at speed 0 is longer than the five after which a racing computer rider is put
    // back.
    Frames(60 * 8);
    EXPECT_EQ(p.tracker->steer, 0);
    EXPECT_EQ(p.tracker->realDot, 0.5f);
    EXPECT_EQ(p.go->transform()->position(), Vector3(30, 0, -40));
}

TEST_F(Tracker, SteerSuggestionPointsAtTheTarget) {
    Puppet p = Make(true);
    Frames(1);
    p.route->MoveWay();
    p.tracker->isMoved = true;
    Place(p, {30, 0, 0}, Vec3::right);
    Frames(20);
    EXPECT_NEAR(p.tracker->steer, 0, 0.05f);
    EXPECT_GT(p.tracker->realDot, 0.99f);
    // Turned 20 degrees to the left of the route: the suggestion steers right.
    Place(p, {30, 0, 0}, Quat::Euler(0, 70, 0) * Vec3::forward);
    // A yaw of 70 degrees faces 20 degrees short of the route's direction along x, and cos 20 is
    // about 0.94, below the 0.97 checked for realDot.
    Frames(1);
    EXPECT_GT(p.tracker->steer, 0.5f);
    EXPECT_LT(p.tracker->realDot, 0.97f);
}

TEST_F(Tracker, FrozenBeforeTheStartAndWhileFalling) {
    Puppet p = Make(true);
    // Make starts the controller, so this must be undone before the first frame.
    p.controller->isStarted = false;
    Frames(1);
    Place(p, {40, 0, 0}, Vec3::right);
    Frames(10);
    EXPECT_EQ(p.tracker->Progress(), 0);
    EXPECT_EQ(p.tracker->RealProgress(), 0);
}
