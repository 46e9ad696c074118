// Speed of a whole headless race: simulated race time over wall time, for a 3-lap race with
// 1, 8, 16 and 32 riders (beyond the scene's own riders and grid, copies are added). Also the
// wall time of one frame (game logic and physics) per rider, and the heap allocations per frame
// once the race is under way (the first seconds load, spawn and fill caches).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "Allocations.h"
#include "platform/Files.h"
#include "platform/PlayerPrefs.h"
#include "race/HeadlessRace.h"
#include "race/MotocrossRaceManager.h"

namespace {
constexpr double kWarmUpSeconds = 20;  // past the countdown and the start

/// Heap allocations over the race's frames after the warm-up.
class FrameAllocations {
public:
    void Frame(double simulated) {
        if (simulated < kWarmUpSeconds) return;
        if (frames_ < 0) start_ = HeapAllocations();
        ++frames_;
        last_ = HeapAllocations();
    }
    long allocations() const { return frames_ > 0 ? last_ - start_ : 0; }
    long frames() const { return frames_ > 0 ? frames_ : 0; }

private:
    long start_ = 0, last_ = 0, frames_ = -1;
};

void BM_HeadlessRace(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / ("mx-race-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    Files::SetDataDir(dir.string());
    PlayerPrefs::Reload();
    HeadlessRaceOptions o;
    o.scene = "TrackValley";
    o.laps = 3;
    o.riders = int(state.range(0));
    o.seed = 7;
    o.extendGrid = true;
    double simulated = 0, wall = 0;
    int finished = 0;
    long allocations = 0, countedFrames = 0;
    for (auto _ : state) {
        FrameAllocations counter;
        o.everyFrame = [&counter](MotocrossRaceManager&, double simulated) { counter.Frame(simulated); };
        HeadlessRaceResult r = RunHeadlessRace(o);
        if (!r.finished) {
            state.SkipWithError(r.error.c_str());
            break;
        }
        simulated += r.simulatedSeconds;
        wall += r.wallSeconds;
        finished += int(r.positions.riders.size());
        allocations += counter.allocations();
        countedFrames += counter.frames();
    }
    const double races = double(std::max<int64_t>(1, state.iterations()));
    const double frames = simulated * 60;
    state.counters["sim_per_wall"] = wall > 0 ? simulated / wall : 0;
    state.counters["race_s"] = simulated / races;
    state.counters["riders"] = double(finished) / races;
    state.counters["ms_per_frame"] = frames > 0 ? wall * 1000 / frames : 0;
    state.counters["us_per_rider_frame"] =
        frames > 0 && finished > 0 ? wall * 1e6 / frames / (finished / races) : 0;
    state.counters["allocs_per_frame"] = countedFrames > 0 ? double(allocations) / double(countedFrames) : 0;
    PlayerPrefs::Reload();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_HeadlessRace)->Arg(1)->Arg(8)->Arg(16)->Arg(32)->Iterations(1)->Unit(benchmark::kSecond);
}  // namespace
