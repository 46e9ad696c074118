// Cost of building a track: the geometry alone, and the whole scene load (objects, meshes and the
// physics world's first look at the colliders, which builds the road's triangle tree).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/PlayerPrefs.h"
#include "platform/SceneManager.h"
#include "platform/physics/Physics.h"
#include "race/track/TrackLayout.h"

namespace {
const char* const kTracks[] = {"Valley", "Desert", "Forest", "Stadium"};

void BM_TrackLayout(benchmark::State& state) {
    TrackDescription d = TrackDescription::Load(std::string("tracks/") + kTracks[state.range(0)] + ".json");
    for (auto _ : state) {
        TrackLayout layout(d);
        benchmark::DoNotOptimize(layout.terrain.heights.data());
    }
    state.SetLabel(kTracks[state.range(0)]);
}
BENCHMARK(BM_TrackLayout)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_LoadTrackScene(benchmark::State& state) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("mx-track-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    Files::SetDataDir(dir.string());
    PlayerPrefs::Reload();
    std::string scene = std::string("Track") + kTracks[state.range(0)];
    for (auto _ : state) {
        Engine engine;
        SceneManager::LoadSceneNow(scene);
        // The first query makes the physics world take in every collider.
        benchmark::DoNotOptimize(Physics::Raycast(Vector3(0, 100, 0), Vec3::down, 200.0f));
    }
    state.SetLabel(scene);
    PlayerPrefs::Reload();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadTrackScene)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
}  // namespace
