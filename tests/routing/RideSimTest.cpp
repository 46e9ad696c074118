#include <gtest/gtest.h>

#include <algorithm>

#include "helpers/TestTrack.h"
#include "helpers/TestWorld.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/physics/Rigidbody.h"

namespace {
struct RiderWatch {
    GameObject* go;
    MotocrossController* c;
    MotocrossWaypointTracker* tracker;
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
};

struct RideSim : WorldTest {
    ~RideSim() override { Resources::Clear(); }

    std::vector<RiderWatch> Race(const TestTrack& track, int riders, float seconds, uint32_t seed) {
        // Computer riders 1 to 7, the eighth again rider 1's template.
        Random::InitState(seed);
        std::vector<RiderWatch> w;
        for (int i = 0; i < riders; ++i) {
            GameObject* go = SpawnRider(track, "bikes/Rider" + std::to_string(1 + i % 7), i);
            w.push_back(
                {go, go->GetComponent<MotocrossController>(), go->GetComponent<MotocrossWaypointTracker>()});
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
        Vector3 p = r.go->transform()->position();
        if (Vec3::Distance(p, r.last) > 4) ++r.respawns;  // put back on the route
        r.last = p;
        r.lowest = std::min(r.lowest, p.y);
        if (r.c->IsFalling()) ++r.crashes;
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

    static void ExpectRodeTwoLaps(const std::vector<RiderWatch>& riders, int maxRespawns) {
        for (const RiderWatch& r : riders) {
            SCOPED_TRACE(r.go->name);
            EXPECT_GE(r.lapDoneAt, 0) << "two laps not done";
            EXPECT_GT(r.lowest, -1.0f) << "fell through the world";
            EXPECT_LE(r.respawns, maxRespawns);
            EXPECT_EQ(r.crashes, 0);
            EXPECT_FALSE(r.progressWentBack);
            EXPECT_LT(r.worstStall, 4.0f) << "route progress stopped growing";
        }
    }
};
}  // namespace

TEST_F(RideSim, ComputerRiderRidesTwoLapsOfAFlatCircuit) {
    TestTrack track = TestTrack::Build();
    auto riders = Race(track, 1, 90, 1);
    ExpectRodeTwoLaps(riders, 0);
    EXPECT_LT(riders[0].lapDoneAt, 2 * track.lapLength / 20);  // faster than 45 mph on average
    EXPECT_LT(riders[0].maxLeanWrongWay, 1.0f) << "leans into the bends";
}

TEST_F(RideSim, ComputerRiderFliesOffTheCrestAndLandsIt) {
    TestTrack::Options o;
    o.jumpHeight = 2;
    TestTrack track = TestTrack::Build(o);
    auto riders = Race(track, 1, 90, 2);
    ExpectRodeTwoLaps(riders, 0);
    EXPECT_GT(riders[0].airTime, 1.0f) << "never left the ground";
}

TEST_F(RideSim, EightComputerRidersRaceTogether) {
    TestTrack::Options o;
    o.jumpHeight = 1.5f;
    TestTrack track = TestTrack::Build(o);
    for (uint32_t seed : {3u, 4u}) {
        SCOPED_TRACE(seed);
        auto riders = Race(track, 8, 120, seed);
        ExpectRodeTwoLaps(riders, 2);
        for (auto& r : riders) Destroy(r.go);
        Frames(1);
    }
}
