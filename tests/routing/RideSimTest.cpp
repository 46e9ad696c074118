#include <gtest/gtest.h>

#include <algorithm>

#include "helpers/TestTrack.h"
#include "helpers/TestWorld.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "platform/physics/Rigidbody.h"
#include "race/track/TrackBuilder.h"

namespace {
struct RiderWatch {
    Ref<GameObject> go;  // the rider's bike; a restarted rider goes on as its backup copy
    MotocrossController* c = nullptr;
    MotocrossWaypointTracker* tracker = nullptr;
    std::string name;
    Vector3 last{0};
    int respawns = 0;
    int crashes = 0;
    float lowest = 1e9f;
    float airTime = 0;
    float lapDoneAt = -1;  // seconds after the start when two laps were complete
    float worstStall = 0;  // longest time without real progress, seconds
    float stall = 0;
    float lastReal = 0;
    bool progressWentBack = false;
    float maxLeanWrongWay = 0;  // degrees leaned out of a bend
    Ref<GameObject> backup;
};

struct RideSim : WorldTest {
    ~RideSim() override { Resources::Clear(); }

    std::vector<RiderWatch> Race(const TestTrack& track, int riders, float seconds, uint32_t seed) {
        return Race(CourseOf(track), riders, seconds, seed);
    }
    std::vector<RiderWatch> Race(const Course& track, int riders, float seconds, uint32_t seed) {
        // Computer riders 1 to 7, the eighth again rider 1's template.
        Random::InitState(seed);
        std::vector<RiderWatch> w;
        for (int i = 0; i < riders; ++i) {
            GameObject* go = SpawnRider(track, "bikes/Rider" + std::to_string(1 + i % 7), i);
            if (!go) break;
            RiderWatch r;
            r.go = go;
            r.name = go->name;
            r.c = go->GetComponent<MotocrossController>();
            r.tracker = go->GetComponent<MotocrossWaypointTracker>();
            w.push_back(r);
        }
        Frames(60);
        for (auto& r : w) {
            r.c->StartRace();
            r.last = r.go->transform()->position();
        }
        const float dt = 1 / 60.f;
        for (float t = 0; t < seconds; t += dt) {
            engine.Frame(dt);
            bool allDone = true;
            for (auto& r : w) Watch(r, t, dt);
            for (auto& r : w) allDone = allDone && r.lapDoneAt >= 0;
            if (allDone) break;
        }
        return w;
    }

    static void Watch(RiderWatch& r, float t, float dt) {
        Follow(r);
        if (!r.go) return;
        Vector3 p = r.go->transform()->position();
        if (Vec3::Distance(p, r.last) > 4) ++r.respawns;  // put back on the route
        r.last = p;
        r.lowest = std::min(r.lowest, p.y);
        if (r.c->IsFlying()) r.airTime += dt;
        float real = r.tracker->RealProgress();
        if (real < r.lastReal) r.progressWentBack = true;
        r.stall = real > r.lastReal ? 0 : r.stall + dt;
        if (real > 0) r.worstStall = std::max(r.worstStall, r.stall);  // counted once on the loop
        r.lastReal = real;
        if (r.lapDoneAt < 0 && r.tracker->LapMultiplier() >= 2) r.lapDoneAt = t;
        // In the bends of this left-hand oval a rider leaning the right way rolls with positive z.
        float roll = r.go->transform()->eulerAngles().z;
        if (roll > 180) roll -= 360;
        if (r.c->IsOnGround() && r.c->Angle() < -0.3f && r.c->currentSpeed > 30)
            r.maxLeanWrongWay = std::max(r.maxLeanWrongWay, -roll);
    }

    /// After a crash the rider goes on as its backup copy.
    static void Follow(RiderWatch& r) {
        if (r.go && !r.go->IsDestroying()) {
            r.backup = r.c->backupRider.get();
            return;
        }
        ++r.crashes;
        r.go = r.backup.get();
        r.c = r.go ? r.go->GetComponent<MotocrossController>() : nullptr;
        r.tracker = r.go ? r.go->GetComponent<MotocrossWaypointTracker>() : nullptr;
        r.last = r.go ? r.go->transform()->position() : r.last;
    }

    /// Two laps done, never far below the lowest point of the route, put back at most a few times, and
    /// real progress never stuck for longer than a crash and its restart take.
    static void ExpectRodeTwoLaps(const std::vector<RiderWatch>& riders, const Course& course,
                                  int maxRespawns, int maxCrashes = 0) {
        float floor = 1e9f;
        for (int i = 0; i < 400; ++i) floor = std::min(floor, course.circuit->GetPoint(float(i) / 400).y);
        floor -= 3;
        for (const RiderWatch& r : riders) {
            SCOPED_TRACE(r.name);
            EXPECT_GE(r.lapDoneAt, 0) << "two laps not done";
            EXPECT_GT(r.lowest, floor) << "fell through the world";
            EXPECT_LE(r.respawns, maxRespawns);
            EXPECT_LE(r.crashes, maxCrashes);
            EXPECT_FALSE(r.progressWentBack);
            EXPECT_LT(r.worstStall, 10.0f) << "route progress stopped growing";
        }
    }
};
}  // namespace

TEST_F(RideSim, ComputerRiderRidesTwoLapsOfAFlatCircuit) {
    TestTrack track = TestTrack::Build();
    auto riders = Race(track, 1, 90, 1);
    ExpectRodeTwoLaps(riders, CourseOf(track), 0);
    EXPECT_LT(riders[0].lapDoneAt, 2 * track.lapLength / 20);  // faster than 45 mph on average
    EXPECT_LT(riders[0].maxLeanWrongWay, 1.0f) << "leans into the bends";
}

TEST_F(RideSim, ComputerRiderFliesOffTheCrestAndLandsIt) {
    TestTrack::Options o;
    o.jumpHeight = 2;
    TestTrack track = TestTrack::Build(o);
    auto riders = Race(track, 1, 90, 2);
    ExpectRodeTwoLaps(riders, CourseOf(track), 0);
    EXPECT_GT(riders[0].airTime, 1.0f) << "never left the ground";
}

TEST_F(RideSim, EightComputerRidersRaceTogether) {
    TestTrack::Options o;
    o.jumpHeight = 1.5f;
    TestTrack track = TestTrack::Build(o);
    for (uint32_t seed : {3u, 4u}) {
        SCOPED_TRACE(seed);
        auto riders = Race(track, 8, 120, seed);
        // A rider landed on from the jump is knocked off: one crash each at most.
        ExpectRodeTwoLaps(riders, CourseOf(track), 2, 1);
        for (auto& r : riders)
            if (r.go) Destroy(r.go.get());
        Frames(1);
    }
}

// The track scenes: a computer rider released from the grid rides two laps.
class TrackSceneRide : public RideSim, public ::testing::WithParamInterface<const char*> {};

TEST_P(TrackSceneRide, ComputerRiderRidesTwoLaps) {
    ASSERT_TRUE(SceneManager::LoadSceneNow(GetParam()));
    auto* builder = FindObjectOfType<TrackBuilder>();
    ASSERT_NE(builder, nullptr);
    Course course{builder->startWaypoint.get(), builder->finalWaypoint.get(), {}};
    for (auto& slot : builder->allPositions) course.grid.push_back(slot.get());
    ASSERT_TRUE(course.leadIn && course.circuit && !course.grid.empty());
    auto riders = Race(course, 1, 300, 5);
    // A crash and its restart count as a respawn here: the bike is put back on the route either way.
    ExpectRodeTwoLaps(riders, course, 3, 2);
}

// On each track's grid: the player's bike held by the brake stays put, and with no input at all it
// barely creeps (the turn-speed limit's straight-line push against the rolling brake).
TEST_P(TrackSceneRide, PlayerBikeStaysOnTheGrid) {
    ASSERT_TRUE(SceneManager::LoadSceneNow(GetParam()));
    auto* builder = FindObjectOfType<TrackBuilder>();
    ASSERT_NE(builder, nullptr);
    Course course{builder->startWaypoint.get(), builder->finalWaypoint.get(), {}};
    for (auto& slot : builder->allPositions) course.grid.push_back(slot.get());
    ASSERT_GE(course.grid.size(), 2u);
    struct Case {
        float brake, tolerance;
    } cases[] = {{1, 0.1f}, {0, 1.0f}};
    for (int i = 0; i < 2; ++i) {
        GameObject* bike = SpawnRider(course, "bikes/Rider0", i);
        ASSERT_NE(bike, nullptr);
        auto* controller = bike->GetComponent<MotocrossController>();
        Frames(60);
        Input::SetAxis("Brake", cases[i].brake);
        controller->StartRace();
        Frames(60);
        Vector3 start = bike->transform()->position();
        Frames(600);
        EXPECT_LT(Vec3::Distance(bike->transform()->position(), start), cases[i].tolerance)
            << "brake " << cases[i].brake;
        EXPECT_FALSE(controller->IsFalling());
        Input::Reset();
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, TrackSceneRide,
                         ::testing::Values("TrackValley", "TrackDesert", "TrackForest", "TrackStadium"));
