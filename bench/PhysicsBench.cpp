// Cost of one physics step for two-wheel bodies riding a triangle-mesh track.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "state/GameLayers.h"

namespace {
constexpr float kCell = 2;
constexpr int kAcross = 60, kAlong = 400;  // 120 m by 800 m, 48 000 triangles

// Builds a grid of 61 by 401 vertices: x runs from -60 to 60 m, z from 0 to 800 m. Bumps of up to
// 0.4 m ride on a steady climb of 1 in 100, so the far end lies about 8 m higher.
MeshPtr Track() {
    auto m = std::make_shared<Mesh>();
    for (int z = 0; z <= kAlong; ++z)
        for (int x = 0; x <= kAcross; ++x) {
            float px = (float(x) - kAcross / 2.0f) * kCell, pz = float(z) * kCell;
            float bumps = 0.4f * std::sin(pz * 0.15f) * std::cos(px * 0.1f) + 0.01f * pz;
            m->vertices.push_back(Vector3(px, bumps, pz));
        }
    for (int z = 0; z < kAlong; ++z)
        for (int x = 0; x < kAcross; ++x) {
            // Vertices lie row by row, so c is one row beyond a. For the first cell a, b, c, d are
            // 0, 1, 61, 62, and both triangles wind the same way, facing up.
            uint32_t a = uint32_t(z * (kAcross + 1) + x), b = a + 1, c = a + uint32_t(kAcross + 1), d = c + 1;
            m->triangles().insert(m->triangles().end(), {a, c, b, b, c, d});
        }
    return m;
}

struct Bike {
    Rigidbody* rb;
    WheelCollider* rear;
    Vector3 start;
};

Bike MakeBike(Engine& e, const Vector3& at) {
    GameObject* bike = e.CreateObject("Bike");
    bike->layer = Layers::Bike;
    bike->AddComponent<BoxCollider>()->size = Vector3(0.5f, 0.4f, 1.6f);
    auto* rb = bike->AddComponent<Rigidbody>();
    rb->mass = 180;
    // Two wheels in line cannot balance by themselves; with yaw and lean frozen the body can still
    // pitch over the bumps.
    rb->constraints = RigidbodyConstraints::FreezeRotationY | RigidbodyConstraints::FreezeRotationZ;
    WheelCollider* wheels[2];
    for (int i = 0; i < 2; ++i) {
        GameObject* w = e.CreateObject(i ? "Rear" : "Front");
        w->layer = Layers::Wheel;
        w->transform()->SetParent(bike->transform(), false);
        w->transform()->SetLocalPosition(Vector3(0, -0.1f, i ? -0.65f : 0.65f));
        wheels[i] = w->AddComponent<WheelCollider>();
        wheels[i]->radius = 0.35f;
    }
    bike->transform()->SetPosition(at);
    return {rb, wheels[1], at};
}

void BM_PhysicsStep(benchmark::State& state) {
    const int count = int(state.range(0));
    Engine engine;
    GameObject* track = engine.CreateObject("Track");
    track->layer = Layers::Ground;
    track->AddComponent<MeshCollider>()->sharedMesh = Track();
    std::vector<Bike> bikes;
    // Sixteen bikes to a row, 6 m apart from x = -45 to 45, with rows 8 m apart: bike 17 starts at
    // x = -39, z = 18. They start above the bumps and drop onto the track.
    for (int i = 0; i < count; ++i)
        bikes.push_back(MakeBike(engine, Vector3(float(i % 16) * 6 - 45, 1.5f, 10 + float(i / 16) * 8)));
    PhysicsWorld* world = engine.GetSubsystem<PhysicsWorld>();
    // Runs before every step: the rear wheel pulls only below 12 m/s, and a bike past 700 m
    // returns to its start with its speed cleared, so a long run never reaches the mesh's end at
    // 800 m.
    auto drive = [&] {
        for (Bike& b : bikes) {
            b.rear->motorTorque = b.rb->velocity().z < 12 ? 600.0f : 0.0f;
            if (b.rb->position().z > 700) {
                b.rb->transform()->SetPosition(b.start);
                b.rb->SetVelocity(Vector3(0));
            }
        }
    };
    // Two simulated seconds of whole frames let the bikes land and pick up speed; the timed loop
    // then calls the physics step alone.
    for (int i = 0; i < 100; ++i) {
        drive();
        engine.Frame(0.02f);
    }
    for (auto _ : state) {
        drive();
        world->FixedStep(0.02f);
    }
    // A rear wheel off the ground after the last step turns the result into an error, so times for
    // bikes that fell off are not reported as good.
    int grounded = 0;
    for (Bike& b : bikes) grounded += b.rear->isGrounded();
    if (grounded < count) state.SkipWithError("a bike left the track");
    state.counters["bodies"] = count;
    // The inverted rate gives seconds per body per step: 32 bikes at 640 us a step show as 20 us.
    state.counters["per_body"] = benchmark::Counter(
        double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
}  // namespace

BENCHMARK(BM_PhysicsStep)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);
