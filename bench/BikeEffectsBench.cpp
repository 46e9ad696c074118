// Cost of eight bikes' sound and wheel effects in one frame: the engine-sound step, the skid
// effect, both wheels' skid-mark and dust emitters, and the audio system applying every source.
// Measured on bikes racing round the test circuit, with the heap allocations counted; "device" 1
// plays into OpenAL's null output (run with ALSOFT_DRIVERS=null on a machine without sound).
#include <benchmark/benchmark.h>

#include "../tests/helpers/TestTrack.h"
#include "Allocations.h"
#include "bike/SkidMotocross.h"
#include "bike/WheelSkid.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSystem.h"
#include "platform/render/Skidmarks.h"
#include "state/QualityManager.h"

namespace {
struct BikeEffects {
    MotocrossController* bike;
    SkidMotocross* skid;
};

void BikeEffectsFrame(benchmark::State& state) {
    constexpr int kBikes = 8;
    constexpr float kDt = 1 / 60.f;
    const bool device = state.range(0) != 0;
    LogCapture quiet;
    if (device && !AudioDevice::Open()) {
        state.SkipWithError("no sound device (set ALSOFT_DRIVERS=null)");
        return;
    }
    Input::Reset();
    Random::InitState(7);
    {
        Engine engine;
        TestTrack track = TestTrack::Build();
        QualityManager::Instance()->SetQuality(5);  // the most dust and skid marks
        GameObject* marksObject = GameObject::Create("Skidmarks");
        auto* marks = marksObject->AddComponent<Skidmarks>();
        std::vector<BikeEffects> bikes;
        for (int i = 0; i < kBikes; ++i) {
            GameObject* go = SpawnRider(track, "bikes/Rider" + std::to_string(1 + i % 7), i);
            auto* bike = go->GetComponent<MotocrossController>();
            for (auto& w : bike->wheelSkid) w->skidmarksController = marks;
            bikes.push_back({bike, go->GetComponent<SkidMotocross>()});
        }
        for (int f = 0; f < 60; ++f) engine.Frame(kDt);
        for (auto& b : bikes) b.bike->StartRace();
        for (int f = 0; f < 600; ++f) engine.Frame(kDt);  // out of the start, into the lap
        AudioSystem* audio = engine.FindSubsystem<AudioSystem>();
        long before = HeapAllocations();
        for (auto _ : state) {
            for (auto& b : bikes) {
                b.bike->EngineSound();
                b.skid->Update();
                for (auto& w : b.bike->wheelSkid) w->LateUpdate();
            }
            audio->Mix(kDt);
        }
        long allocations = HeapAllocations() - before;
        state.counters["allocs_per_frame"] =
            state.iterations() ? double(allocations) / double(state.iterations()) : 0;
        state.counters["voices"] = audio->voicesInUse();
    }
    AudioDevice::Close();
    Resources::Clear();
}
BENCHMARK(BikeEffectsFrame)->ArgName("device")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
}  // namespace
