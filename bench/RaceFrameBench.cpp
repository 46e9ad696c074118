// Cost of one race frame (physics steps plus frame updates) with several riders racing on the
// test circuit, measured once the field is spread out along the lap. "pose" 0 switches the riders'
// pose animator and limb rig off, to tell the bike, route and AI work apart from the rider model.
// Heap allocations during the measured frames are counted too: the per-step work makes none.
#include <benchmark/benchmark.h>

#include "../tests/helpers/TestTrack.h"
#include "Allocations.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "rider/MotocrossAnimator.h"
#include "rider/RiderRig.h"

namespace {
void RaceFrame(benchmark::State& state) {
    const int riders = int(state.range(0));
    const bool pose = state.range(1) != 0;
    LogCapture quiet;
    Input::Reset();
    Random::InitState(7);
    {
        Engine engine;
        TestTrack::Options o;
        o.jumpHeight = 1.5f;
        TestTrack track = TestTrack::Build(o);
        std::vector<MotocrossController*> bikes;
        for (int i = 0; i < riders; ++i) {
            // More riders than grid slots start from the slots again, a lane to the side.
            GameObject* go = SpawnRider(track, "bikes/Rider" + std::to_string(1 + i % 7), i % 8);
            if (i >= 8)
                go->transform()->SetPosition(go->transform()->position() +
                                             Vector3(-2, 0, i % 2 ? 2.5f : -2.5f));
            if (!pose) {
                for (auto* a : go->GetComponentsInChildren<MotocrossAnimator>(true)) a->SetEnabled(false);
                for (auto* r : go->GetComponentsInChildren<RiderRig>(true)) r->SetEnabled(false);
            }
            bikes.push_back(go->GetComponent<MotocrossController>());
        }
        for (int f = 0; f < 60; ++f) engine.Frame(1 / 60.f);
        for (auto* b : bikes) b->StartRace();
        for (int f = 0; f < 600; ++f) engine.Frame(1 / 60.f);  // out of the start, into the lap
        int steps = 0;
        long before = HeapAllocations();
        for (auto _ : state) steps += engine.Frame(1 / 60.f);
        double frames = double(state.iterations());
        state.counters["physics_steps_per_frame"] = double(steps) / frames;
        state.counters["allocs_per_frame"] = double(HeapAllocations() - before) / frames;
        state.counters["riders"] = riders;
    }
    Resources::Clear();
}
}  // namespace

BENCHMARK(RaceFrame)
    ->ArgNames({"riders", "pose"})
    ->Args({1, 1})
    ->Args({8, 1})
    ->Args({16, 1})
    ->Args({8, 0})
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0);
