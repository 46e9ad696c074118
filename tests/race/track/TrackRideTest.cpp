// Computer riders on the real track scenes: the road, its jumps and berms must be ridable at
// race speed, from the grid over the lead-in and once round the lap.
#include <gtest/gtest.h>

#include <algorithm>

#include "helpers/TestTrack.h"
#include "helpers/TestWorld.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "race/track/TrackBuilder.h"
#include "race/track/TrackLayout.h"

namespace {

// One rider's record over the run. The references are tested on every frame because a crash can
// take the bike away in the middle of it. lapTime stays at -1 until the lap is done.
struct Rider {
    std::string name;
    Ref<GameObject> bike;  // a crashed bike is replaced by its backup copy
    Ref<MotocrossController> controller;
    Ref<MotocrossWaypointTracker> tracker;
    Vector3 last{0};
    int respawns = 0;
    bool crashed = false;
    float lowest = 1e9f;
    float lapTime = -1;
    bool reported = false;
};

class TrackRide : public WorldTest, public ::testing::WithParamInterface<const char*> {
protected:
    // Clears the shared resources and scene registry, so the next track does not start with this
    // one's.
    ~TrackRide() override {
        Resources::Clear();
        SceneManager::ResetRegistry();
    }
};

TEST_P(TrackRide, ComputerRidersCompleteALapWithoutCrashing) {
    ASSERT_TRUE(SceneManager::LoadSceneNow(GetParam()));
    TrackBuilder* b = FindObjectOfType<TrackBuilder>();
    ASSERT_NE(b, nullptr);
    TestTrack track;
    track.circuit = b->finalWaypoint.get();
    track.leadIn = b->startWaypoint.get();
    for (auto& slot : b->allPositions) track.grid.push_back(slot.get());
    // Seeded before the riders spawn, so that random draws repeat from run to run.
    Random::InitState(5);
    std::vector<Rider> riders;
    // Slots 0 and 5 get the bikes Rider1 and Rider6.
    for (int i : {0, 5}) {
        GameObject* bike = SpawnRider(track, "bikes/Rider" + std::to_string(1 + i % 7), i);
        ASSERT_NE(bike, nullptr);
        riders.push_back({bike->name, bike, bike->GetComponent<MotocrossController>(),
                          bike->GetComponent<MotocrossWaypointTracker>()});
    }
    // The bikes settle on the grid first. The starting position is taken after that, so settling
    // cannot count as being put back.
    Frames(60);
    for (Rider& r : riders) {
        r.controller->StartRace();
        r.last = r.bike->transform()->position();
    }
    const float dt = 1 / 60.f;
    for (float t = 0; t < 180; t += dt) {
        engine.Frame(dt);
        bool done = true;
        for (Rider& r : riders) {
            // The references are not renewed, so for a lost bike done stays false and the loop
            // runs its full 180 s.
            if (!r.bike || !r.controller || !r.tracker) {
                r.crashed = true;
                done = false;
                continue;
            }
            Vector3 p = r.bike->transform()->position();
            // 4 m in one frame of 1/60 s would be 240 m/s, far beyond any bike, so such a step is
            // a relocation and not riding.
            if (Vec3::Distance(p, r.last) > 4) ++r.respawns;  // put back on the route
            r.last = p;
            r.lowest = std::min(r.lowest, p.y);
            r.crashed = r.crashed || r.controller->IsFalling();
            // Only the first completed lap is kept, timed from the start of the race in simulated
            // seconds.
            if (r.lapTime < 0 && r.tracker->LapMultiplier() >= 1) r.lapTime = t;
            done = done && r.lapTime >= 0;
            if (r.crashed && !r.reported) {
                r.reported = true;
                std::printf("%s crashed at real progress %.0f m, %.0f mph\n", r.name.c_str(),
                            r.tracker->RealProgress(), r.controller->currentSpeed);
            }
        }
        if (done) break;
    }
    // The lowest point of the whole terrain serves as the floor, with 2 m of slack: a bike below
    // that has dropped through the ground.
    float lowestGround =
        *std::min_element(b->layout()->terrain.heights.begin(), b->layout()->terrain.heights.end());
    for (const Rider& r : riders) {
        SCOPED_TRACE(r.name);
        EXPECT_GE(r.lapTime, 0) << "no lap in 180 s";
        // Grid to line, lead-in included: the lap times an arcade race wants.
        EXPECT_LT(r.lapTime, 130);
        EXPECT_EQ(r.respawns, 0);
        EXPECT_FALSE(r.crashed);
        EXPECT_GT(r.lowest, lowestGround - 2) << "fell through the world";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryTrack, TrackRide,
                         ::testing::Values("TrackValley", "TrackDesert", "TrackForest", "TrackStadium"));

}  // namespace
