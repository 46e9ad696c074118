// Speed of a whole headless race: simulated race time over wall time, for a 3-lap race with
// 1, 8, 16 and 32 riders (beyond the scene's own riders and grid, copies are added).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "platform/Files.h"
#include "platform/PlayerPrefs.h"
#include "race/HeadlessRace.h"

namespace {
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
    for (auto _ : state) {
        HeadlessRaceResult r = RunHeadlessRace(o);
        if (!r.finished) {
            state.SkipWithError(r.error.c_str());
            break;
        }
        simulated += r.simulatedSeconds;
        wall += r.wallSeconds;
        finished += int(r.positions.riders.size());
    }
    state.counters["sim_per_wall"] = wall > 0 ? simulated / wall : 0;
    state.counters["race_s"] = state.iterations() ? simulated / double(state.iterations()) : 0;
    state.counters["riders"] = state.iterations() ? double(finished) / double(state.iterations()) : 0;
    PlayerPrefs::Reload();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_HeadlessRace)->Arg(1)->Arg(8)->Arg(16)->Arg(32)->Iterations(1)->Unit(benchmark::kSecond);
}  // namespace
