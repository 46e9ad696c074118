#pragma once
// The world of a drawn benchmark: its own data folder, a fixed seed, and an engine. When it goes
// (after the run, or when the run gives up early) it clears what a loaded track scene leaves in the
// game's singletons and caches, so the next run starts from a fresh world.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Input.h"
#include "platform/PlayerPrefs.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "race/MotocrossRaceManager.h"
#include "state/QualityData.h"
#include "state/QualityManager.h"
#include "state/TrackProperties.h"

class BenchWorld {
public:
    BenchWorld(const std::string& folder, uint32_t seed)
        : data_(std::filesystem::temp_directory_path() / folder) {
        std::filesystem::create_directories(data_);
        Files::SetDataDir(data_.string());
        PlayerPrefs::Reload();
        Input::Reset();
        Random::InitState(seed);
        engine = std::make_unique<Engine>();
    }
    ~BenchWorld() {
        engine.reset();
        SceneManager::ResetRegistry();
        QualityManager::instance = nullptr;
        QualityData::instance = nullptr;
        TrackProperties::instance = nullptr;
        Resources::Clear();
        RenderSettings::Reset();
        PlayerPrefs::Reload();
        std::error_code ec;
        std::filesystem::remove_all(data_, ec);
    }
    BenchWorld(const BenchWorld&) = delete;
    BenchWorld& operator=(const BenchWorld&) = delete;

    std::unique_ptr<Engine> engine;

    /// What the last frame drew and how many riders raced in it.
    static void CountDrawing(benchmark::State& state, const RenderSystem& renderer) {
        state.counters["draws"] = double(renderer.stats().drawCalls);
        state.counters["triangles"] = double(renderer.stats().triangles);
        state.counters["riders"] =
            double(MotocrossRaceManager::instance ? MotocrossRaceManager::instance->count : 0);
    }

private:
    std::filesystem::path data_;
};
