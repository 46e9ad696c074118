#pragma once
// Where a frame's time goes, for the diagnostics read-out (F3). The engine marks the start of every
// frame, its physics steps and its own work, the renderer its drawing and the window loop the GL
// driver's swap; the last second of frames is summarised on demand. Keeps a fixed ring, so
// measuring allocates nothing per frame.
#include <chrono>

enum class FramePhase { Engine, Physics, Drawing, Driver };

struct FrameSummary {
    int frames = 0;  // frames closed in the last second
    double meanMs = 0, worstMs = 0, fps = 0;
    // Shares of the frame time, 0..1. Logic is the engine's frame less physics and drawing; what
    // is left over is waiting (frame limiter, events).
    double physicsShare = 0, logicShare = 0, drawingShare = 0, driverShare = 0;
    double cpuMs = 0;  // process CPU time per frame, every thread (the software GL's too)
};

class FrameProfiler {
public:
    /// Closes the frame in progress and opens the next.
    static void BeginFrame();
    static void Add(FramePhase phase, double seconds);
    /// The frames closed within the last second of real time.
    static FrameSummary LastSecond();
    static void Reset();
    /// The same over every frame closed since the start (or Reset), without the CPU time.
    static FrameSummary SinceStart();
    /// Process CPU time is a system call per frame: sampled only while a read-out wants it.
    static void SetSampleCpu(bool on);
    /// CPU time of the process so far, every thread.
    static double ProcessCpuSeconds();
    /// CPU time of the calling thread so far.
    static double ThreadCpuSeconds();
    /// Resident memory of the process in bytes (0 where the system does not tell).
    static long ResidentBytes();

    /// Adds the time until it goes out of scope to a phase.
    class Scope {
    public:
        explicit Scope(FramePhase phase) : phase_(phase), start_(std::chrono::steady_clock::now()) {}
        ~Scope() {
            Add(phase_, std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count());
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        FramePhase phase_;
        std::chrono::steady_clock::time_point start_;
    };
};
