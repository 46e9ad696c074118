/*
 * Frame timing is accumulated in one static state: BeginFrame closes the running frame into a ring
 * of 1024 records and into running totals, then opens the next. Add, usually through Scope,
 * charges seconds to the frame in progress. LastSecond walks the ring backwards and SinceStart
 * uses the totals; both hand their sums to Summarise. The state has no locking.
 */
#include "platform/FrameProfiler.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>

namespace {
using Clock = std::chrono::steady_clock;
// Must equal the number of FramePhase values, which index the phase arrays directly.
constexpr int kPhases = 4;

struct FrameRecord {
    Clock::time_point end;
    double seconds = 0;
    double cpuSeconds = 0;  // process CPU time at the frame's end
    std::array<double, kPhases> phases{};
};

struct ProfilerState {
    // A second at a thousand frames a second; older frames fall out first.
    std::array<FrameRecord, 1024> ring;
    // next is the slot to write, so the newest record sits just before it; count stops at the
    // ring's size.
    int next = 0, count = 0;
    bool open = false, sampleCpu = false;
    Clock::time_point frameStart;
    std::array<double, kPhases> phases{};
    // Every closed frame since the start, for a run's own summary.
    std::array<double, kPhases> totals{};
    double totalSeconds = 0, worst = 0;
    int totalFrames = 0;
};

// Mean, rate and phase shares of `frames` frames that took `total` seconds in all.
void Summarise(int frames, double total, const std::array<double, kPhases>& phases, FrameSummary& out) {
    out.frames = frames;
    if (frames == 0) return;
    out.meanMs = total * 1000 / frames;
    out.fps = total > 0 ? frames / total : 0;
    // With no measured time the shares stay 0, which avoids dividing by zero.
    if (total <= 0) return;
    auto share = [&](FramePhase p) { return std::clamp(phases[size_t(p)] / total, 0.0, 1.0); };
    out.physicsShare = share(FramePhase::Physics);
    out.drawingShare = share(FramePhase::Drawing);
    out.driverShare = share(FramePhase::Driver);
    // Engine time includes physics and drawing: shares of 0.5, 0.3 and 0.1 leave 0.1 for logic.
    // The floor keeps it from going negative.
    out.logicShare = std::max(0.0, share(FramePhase::Engine) - out.physicsShare - out.drawingShare);
}

ProfilerState& S() {
    static ProfilerState s;
    return s;
}

}  // namespace

void FrameProfiler::BeginFrame() {
    ProfilerState& s = S();
    const Clock::time_point now = Clock::now();
    // The first call has no frame to close and only opens one.
    if (s.open) {
        FrameRecord& r = s.ring[size_t(s.next)];
        r.end = now;
        r.seconds = std::chrono::duration<double>(now - s.frameStart).count();
        // Zero marks a frame whose CPU time was not sampled; LastSecond relies on that.
        r.cpuSeconds = s.sampleCpu ? FrameProfiler::ProcessCpuSeconds() : 0;
        r.phases = s.phases;
        for (int p = 0; p < kPhases; ++p) s.totals[size_t(p)] += s.phases[size_t(p)];
        s.totalSeconds += r.seconds;
        s.worst = std::max(s.worst, r.seconds);
        ++s.totalFrames;
        s.next = (s.next + 1) % int(s.ring.size());
        s.count = std::min(s.count + 1, int(s.ring.size()));
    }
    s.open = true;
    // The same instant ends one frame and starts the next, so no time falls between them.
    s.frameStart = now;
    s.phases = {};
}

// Repeated calls in a frame add up. Time added before the first BeginFrame is discarded when that
// call clears the phases.
void FrameProfiler::Add(FramePhase phase, double seconds) { S().phases[size_t(phase)] += seconds; }

FrameSummary FrameProfiler::LastSecond() {
    const ProfilerState& s = S();
    FrameSummary out;
    if (s.count == 0) return out;
    const Clock::time_point newest =
        s.ring[size_t((s.next + int(s.ring.size()) - 1) % int(s.ring.size()))].end;
    double total = 0, oldestCpu = 0, newestCpu = 0;
    std::array<double, kPhases> phases{};
    int frames = 0;
    for (int i = 1; i <= s.count; ++i) {
        // Adding the size before subtracting keeps the index from going negative: with next at 0
        // and i at 1 it gives 1023.
        const FrameRecord& r = s.ring[size_t((s.next + int(s.ring.size()) - i) % int(s.ring.size()))];
        // The second is measured back from the newest frame's end, not from now. End times only
        // get older along this walk, so the first one outside ends it.
        if (newest - r.end > std::chrono::seconds(1)) break;
        if (i == 1) newestCpu = r.cpuSeconds;
        oldestCpu = r.cpuSeconds;
        ++frames;
        total += r.seconds;
        out.worstMs = std::max(out.worstMs, r.seconds * 1000);
        for (int p = 0; p < kPhases; ++p) phases[size_t(p)] += r.phases[size_t(p)];
    }
    Summarise(frames, total, phases, out);
    // The samples are taken at frame ends, so n frames span n - 1 intervals: 61 frames with 0.6 s
    // between first and last give 10 ms. An unsampled oldest frame leaves cpuMs at 0.
    if (out.frames > 1 && oldestCpu > 0) out.cpuMs = (newestCpu - oldestCpu) * 1000 / (out.frames - 1);
    return out;
}

// Also turns CPU sampling off and forgets the open frame.
void FrameProfiler::Reset() { S() = ProfilerState{}; }

FrameSummary FrameProfiler::SinceStart() {
    const ProfilerState& s = S();
    FrameSummary out;
    Summarise(s.totalFrames, s.totalSeconds, s.totals, out);
    out.worstMs = s.worst * 1000;
    return out;
}

void FrameProfiler::SetSampleCpu(bool on) { S().sampleCpu = on; }

long FrameProfiler::ResidentBytes() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    long pages = 0, resident = 0;
    // The first two fields are total and resident size, both in pages.
    const int read = std::fscanf(f, "%ld %ld", &pages, &resident);
    std::fclose(f);
    return read == 2 ? resident * sysconf(_SC_PAGESIZE) : 0;
}

namespace {
double CpuSeconds(int who) {
    rusage u{};
    if (getrusage(who, &u) != 0) return 0;
    // Joins whole seconds and microseconds: 2 s and 500000 us make 2.5.
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    return seconds(u.ru_utime) + seconds(u.ru_stime);
}
}  // namespace

double FrameProfiler::ProcessCpuSeconds() { return CpuSeconds(RUSAGE_SELF); }

double FrameProfiler::ThreadCpuSeconds() { return CpuSeconds(RUSAGE_THREAD); }
