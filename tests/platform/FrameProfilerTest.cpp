#include <gtest/gtest.h>

#include <thread>

#include "platform/FrameProfiler.h"

// A run's summary covers every frame, past what the last second's ring holds.
TEST(FrameProfilerTest, SinceStartCoversEveryFrameOfTheRun) {
    FrameProfiler::Reset();
    constexpr int kFrames = 1100;  // more than the ring holds
    for (int i = 0; i <= kFrames; ++i) {
        FrameProfiler::BeginFrame();
        if (i == 500) std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    const FrameSummary all = FrameProfiler::SinceStart();
    EXPECT_EQ(all.frames, kFrames);
    EXPECT_GE(all.worstMs, 30.0) << "the one slow frame";
    EXPECT_LE(FrameProfiler::LastSecond().frames, 1024);
    FrameProfiler::Reset();
    EXPECT_EQ(FrameProfiler::SinceStart().frames, 0);
}

// It splits the frame time as the read-out does: logic is the engine's part less physics and
// drawing, so each phase's share of the mean frame is its time a frame.
TEST(FrameProfilerTest, SinceStartSplitsTheFrameLikeTheReadOut) {
    FrameProfiler::Reset();
    for (int i = 0; i <= 4; ++i) {
        FrameProfiler::BeginFrame();
        FrameProfiler::Add(FramePhase::Engine, 0.004);
        FrameProfiler::Add(FramePhase::Physics, 0.001);
        FrameProfiler::Add(FramePhase::Drawing, 0.002);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));  // longer than the phases
    }
    const FrameSummary all = FrameProfiler::SinceStart();
    ASSERT_EQ(all.frames, 4);
    EXPECT_GE(all.meanMs, 10.0);
    EXPECT_NEAR(all.physicsShare * all.meanMs, 1.0, 1e-6);
    EXPECT_NEAR(all.drawingShare * all.meanMs, 2.0, 1e-6);
    EXPECT_NEAR(all.logicShare * all.meanMs, 1.0, 1e-6);
    FrameProfiler::Reset();
}
