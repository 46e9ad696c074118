// Frame time of a race per graphics quality level: the Valley track with 8 riders racing, the
// chase and map cameras and the riders' drop shadows, drawn at 1280x720 on the machine's GL
// (software GL when run headless with SDL_VIDEODRIVER=offscreen). Each level is applied through
// the quality manager, exactly as after a scene load, so the rows of the shipped table are what
// is measured.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "BenchWindow.h"
#include "BenchWorld.h"
#include "cameras/CameraMapFollower.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/render/RenderSystem.h"
#include "platform/window/Window.h"
#include "race/MotocrossRaceManager.h"
#include "race/MotocrossUserInfo.h"
#include "race/track/TrackBuilder.h"
#include "state/QualityData.h"
#include "state/QualityManager.h"
#include "state/StaticData.h"

namespace {
constexpr int kRiders = 8;
constexpr const char* kScene = "TrackValley";

/// The scene's own race manager, or one set up from the track's race objects the way a race scene
/// configures it, with the shipped rider templates and shadow.
MotocrossRaceManager* RaceOn(TrackBuilder& track) {
    if (MotocrossRaceManager* existing = MotocrossRaceManager::instance.get()) return existing;
    auto* race = GameObject::Create("RaceManager")->AddComponent<MotocrossRaceManager>();
    race->isRacingg = false;  // no HUD: the countdown starts at once
    for (int id = 0; id < kRiders; ++id)
        if (GameObject* t = Resources::LoadTemplate("bikes/Rider" + std::to_string(id)))
            race->riders.push_back(t->GetComponent<MotocrossUserInfo>());
    race->allPositions = track.allPositions;
    race->spawnPositions = track.spawnPositions;
    race->startWaypoint = track.startWaypoint;
    race->finalWaypoint = track.finalWaypoint;
    race->skidmarks = track.skidmarks;
    race->riderContainer = track.riderContainer;
    race->shadowContainer = track.shadowContainer;
    race->signContainer = track.signContainer;
    race->shadow = Resources::LoadTemplate("cameras/Shadow");
    race->offset = Vector3(0, 5, 0);
    race->rot = Vector3(90, 0, 0);
    for (int id = 0; id < kRiders; ++id) race->riderIds.push_back(id);
    return race;
}

void RaceFrames(benchmark::State& state) {
    const int level = int(state.range(0));
    if (!OpenBenchWindow()) {
        state.SkipWithError("no GL context");
        return;
    }
    LogCapture quiet;
    BenchWorld world("mx-quality-bench", 11);
    {
        Engine* engine = world.engine.get();
        // The renderer exists before the scene loads, as in the game, so the track builds
        // what only drawing needs (its dressing).
        RenderSystem* renderer = engine->GetSubsystem<RenderSystem>();
        StaticData::Instance()->isFreeRide = true;
        PlayerPrefs::SetInt("controller", 0);  // the computer driver rides the player's bike too
        if (!SceneManager::LoadSceneNow(kScene)) {
            state.SkipWithError("no track scene");
            return;
        }
        auto* track = FindObjectOfType<TrackBuilder>();
        if (!track) {
            state.SkipWithError("the track scene has no track builder");
            return;
        }
        MotocrossRaceManager* race = RaceOn(*track);
        if (!FindObjectOfType<CameraMapFollower>())
            if (GameObject* map = Resources::LoadTemplate("cameras/MapCamera")) Instantiate(map);
        engine->Frame(1 / 60.0f);           // spawns the riders
        if (!race->isReady) race->Ready();  // the HUD would start the countdown; there is none here
        // Countdown and start without drawing, then into the lap so the field is spread out.
        for (int f = 0; f < 600; ++f) engine->Frame(1 / 60.0f);

        if (!renderer->Initialize()) {
            state.SkipWithError("renderer did not start");
            return;
        }
        renderer->SetScreenSize(1280, 720);
        QualityManager* quality = QualityManager::Instance();
        quality->ForceUpdateQuality(level);
        engine->Frame(1 / 60.0f);
        for (auto _ : state) {
            engine->Frame(1 / 60.0f);
            Window::Swap();
        }
        // MX_BENCH_SHOTS=<folder> keeps the last frame of each level to look at.
        if (const char* dir = std::getenv("MX_BENCH_SHOTS"))
            renderer->SaveScreenshot(std::string(dir) + "/quality-" + std::to_string(level) + ".png");
        const QualityGame& row = quality->qualityData()->qualities[size_t(quality->lastIndex)];
        state.counters["view_m"] = row.cameraDistance;
        state.counters["shadow_px"] = row.useShadow ? row.shadowQuality : 0;
        BenchWorld::CountDrawing(state, *renderer);
    }
}
}  // namespace

BENCHMARK(RaceFrames)
    ->DenseRange(0, 5)
    ->ArgName("quality")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);
