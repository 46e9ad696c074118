// Cost of one race frame (physics steps plus frame updates) with several riders racing on the
// test circuit, measured once the field is spread out along the lap. "pose" 0 switches the riders'
// pose animator and limb rig off, to tell the bike, route and AI work apart from the rider model.
// Heap allocations during the measured frames are counted too: the per-step work makes none.
//
// DrawnRaceFrame is the frame a player sees: a shipped track scene at 1280x720 on the machine's GL
// (software GL with SDL_VIDEODRIVER=offscreen) at the default quality, 8 riders, the HUD, the map
// and the trackside dressing, the player's bike ridden by the computer well into the lap. Besides
// the wall time it reports the process CPU time a frame (every thread: on software GL the pixels'
// cost, and what a two-core machine pays), the game thread's CPU time, the draw calls, the
// triangles and the resident memory.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "../tests/helpers/TestTrack.h"
#include "Allocations.h"
#include "BenchWindow.h"
#include "BenchWorld.h"
#include "platform/FrameProfiler.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/window/Window.h"
#include "race/MotocrossRaceManager.h"
#include "race/SkipOpening.h"
#include "rider/MotocrossAnimator.h"
#include "rider/RiderRig.h"
#include "state/StaticData.h"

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

namespace {
const char* const kTracks[] = {"TrackValley", "TrackDesert", "TrackForest", "TrackStadium"};

void DrawnRaceFrame(benchmark::State& state) {
    const char* scene = kTracks[state.range(0)];
    state.SetLabel(scene);
    if (!OpenBenchWindow()) {
        state.SkipWithError("no GL context");
        return;
    }
    LogCapture quiet;
    BenchWorld world("mx-drawn-race-bench", 5);
    PlayerPrefs::SetInt("opponents", 8);
    PlayerPrefs::SetInt("controller", 0);  // the computer rides the player's bike
    {
        Engine* engine = world.engine.get();
        StaticData::Instance()->isFreeRide = false;
        // The renderer first, as in the game: the track builds its dressing only where one draws.
        RenderSystem* renderer = engine->GetSubsystem<RenderSystem>();
        if (!renderer->Initialize()) {
            state.SkipWithError("renderer did not start");
            return;
        }
        renderer->SetScreenSize(8, 8);  // countdown, start and into the lap at almost no pixels
        if (!SceneManager::LoadSceneNow(scene)) {
            state.SkipWithError("no track scene");
            return;
        }
        engine->Frame(1 / 60.0f);
        if (auto* skip = engine->FindObjectOfType<SkipOpening>()) skip->Skip();
        for (int f = 0; f < 900; ++f) engine->Frame(1 / 60.0f);
        renderer->SetScreenSize(1280, 720);
        for (int f = 0; f < 10; ++f) {
            engine->Frame(1 / 60.0f);
            Window::Swap();
        }
        // MX_BENCH_SHOT_FRAME=<n> keeps the n-th measured frame instead (the same moment in two
        // builds); MX_BENCH_LOD_BIAS sets QualitySettings::lodBias.
        const char* shotFrameText = std::getenv("MX_BENCH_SHOT_FRAME");
        const int shotFrame = shotFrameText ? std::atoi(shotFrameText) : -1;
        if (const char* bias = std::getenv("MX_BENCH_LOD_BIAS"))
            QualitySettings::lodBias = float(std::atof(bias));
        const char* shotDir = std::getenv("MX_BENCH_SHOTS");
        int frame = 0;
        const double cpuBefore = FrameProfiler::ProcessCpuSeconds(),
                     mainBefore = FrameProfiler::ThreadCpuSeconds();
        const long allocsBefore = HeapAllocations();
        for (auto _ : state) {
            engine->Frame(1 / 60.0f);
            if (++frame == shotFrame && shotDir)
                renderer->SaveScreenshot(std::string(shotDir) + "/race-" + scene + ".png");
            Window::Swap();
        }
        QualitySettings::lodBias = 1;
        const double frames = double(state.iterations());
        state.counters["allocs_per_frame"] = double(HeapAllocations() - allocsBefore) / frames;
        state.counters["cpu_ms"] = (FrameProfiler::ProcessCpuSeconds() - cpuBefore) * 1000 / frames;
        // The game's own thread: what bounds the frame rate when the GL's threads have cores to spare.
        state.counters["main_cpu_ms"] = (FrameProfiler::ThreadCpuSeconds() - mainBefore) * 1000 / frames;
        BenchWorld::CountDrawing(state, *renderer);
        state.counters["rss_mb"] = double(FrameProfiler::ResidentBytes()) / (1024 * 1024);
        // MX_BENCH_SHOTS=<folder> keeps the last frame of each track to look at.
        if (shotDir && shotFrame < 0)
            renderer->SaveScreenshot(std::string(shotDir) + "/race-" + scene + ".png");
    }
}
}  // namespace

BENCHMARK(DrawnRaceFrame)
    ->DenseRange(0, 3)
    ->ArgName("track")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3.0);

BENCHMARK(RaceFrame)
    ->ArgNames({"riders", "pose"})
    ->Args({1, 1})
    ->Args({8, 1})
    ->Args({16, 1})
    ->Args({8, 0})
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0);
