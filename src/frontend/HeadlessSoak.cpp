// `motocross --headless --soak N`: N career races one after another in one process, cycling
// through the track scenes, grid sizes and the two drivers a headless race has, each through the
// results screen as in the windowed game. It reports races that failed or did not finish and the
// process's memory after race 10 and after the last, so a long evening of racing that slows down
// or grows shows here first.
#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "frontend/HeadlessCareer.h"
#include "platform/App.h"
#include "platform/PlayerPrefs.h"

namespace {
constexpr int kGridSizes[] = {8, 2, 5, 4, 6, 3, 7};
constexpr int kMemoryMark = 10;  // memory is compared from here, once the caches have filled

double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * 4096.0 / (1024.0 * 1024.0);
}

struct SoakTally {
    int lost = 0, unfinished = 0, crashes = 0;
    double memoryAtMark = 0, memoryAtEnd = 0;
};

void RunOne(int n, int races, uint32_t seed, const CareerRaceChoice& choice, SoakTally& tally) {
    const auto start = std::chrono::steady_clock::now();
    const HeadlessCareerResult r = RunHeadlessCareer(seed, 60, {}, choice);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double memory = ResidentMegabytes();
    if (n == kMemoryMark) tally.memoryAtMark = memory;
    tally.memoryAtEnd = memory;
    tally.crashes += r.race.crashes;
    const bool finished = r.ok && r.race.finished;
    if (!r.ok) ++tally.lost;
    if (r.ok && !r.race.finished) ++tally.unfinished;
    std::printf("soak %d/%d: career track %d, %d riders, %s driver: %s, %d crashes, %.1f s, %.1f MB\n", n, races,
                r.careerIndex, choice.riders, choice.autopilot == Autopilot::Keys ? "keys" : "computer",
                finished ? "finished" : (r.ok ? "not finished" : ("lost: " + r.error).c_str()), r.race.crashes,
                seconds, memory);
    std::fflush(stdout);
}

int RunSoakCommand(const AppOptions& o) {
    const int races = int(o.GetNumber("--soak", 0));
    if (!o.headless() || races <= 0) {
        std::fprintf(stderr, "--soak N needs --headless and a number of races above 0\n");
        return 2;
    }
    const uint32_t seed = uint32_t(o.GetNumber("--seed", 1));
    PlayerPrefs::SetMemoryOnly(true);  // the soak's race settings are not the player's
    SoakTally tally;
    for (int n = 1; n <= races; ++n) {
        CareerRaceChoice choice;
        choice.sceneTurn = n - 1;
        choice.riders = kGridSizes[size_t(n) % std::size(kGridSizes)];
        choice.autopilot = n % 3 == 0 ? Autopilot::Keys : Autopilot::Ai;
        RunOne(n, races, seed + uint32_t(n), choice, tally);
    }
    PlayerPrefs::SetMemoryOnly(false);
    const bool marked = races >= kMemoryMark;
    std::printf("soak: %d races, %d lost, %d not finished, %d rider crashes; memory %s\n", races, tally.lost,
                tally.unfinished, tally.crashes,
                marked ? fmt::format("{:.1f} MB at race {}, {:.1f} MB at race {} ({:+.1f} MB)", tally.memoryAtMark,
                                     kMemoryMark, tally.memoryAtEnd, races, tally.memoryAtEnd - tally.memoryAtMark)
                             .c_str()
                       : fmt::format("{:.1f} MB at the end", tally.memoryAtEnd).c_str());
    return tally.lost + tally.unfinished == 0 ? 0 : 1;
}

const bool registered = [] {
    App::RegisterCommand({"--soak", true,
                          "with --headless: N career races in one process across every track scene, grid "
                          "size and driver, each through the results screen; reports failures and memory",
                          RunSoakCommand});
    return true;
}();
}  // namespace
