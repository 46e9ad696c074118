/*
 * Holds the on/off state of the diagnostics read-out and formats its text from the frame
 * profiler's last second and the renderer's counters. The key handler and outside callers both
 * switch it through one setter, so the profiler samples CPU time only as the read-out's state
 * asks.
 */
#include "platform/render/DiagnosticsOverlay.h"

#include <fmt/format.h>

#include <cmath>

#include "platform/FrameProfiler.h"
#include "platform/Input.h"
#include "platform/render/RenderSystem.h"

namespace {
bool gVisible = false;

// Each share is rounded alone, so the shown percentages need not add up to 100.
int Percent(double share) { return int(std::lround(share * 100)); }
}  // namespace

bool DiagnosticsOverlay::visible() { return gVisible; }

void DiagnosticsOverlay::SetVisible(bool on) {
    gVisible = on;
    FrameProfiler::SetSampleCpu(on);
}

void DiagnosticsOverlay::HandleKeys() {
    if (Input::GetKeyDown(Key::F3)) SetVisible(!gVisible);
}

std::vector<std::string> DiagnosticsOverlay::Lines(const RenderStats& stats) {
    const FrameSummary f = FrameProfiler::LastSecond();
    std::vector<std::string> lines;
    lines.push_back(fmt::format("Frame {:.1f} ms (worst {:.1f} ms)  {:.0f} fps", f.meanMs, f.worstMs, f.fps));
    lines.push_back(fmt::format("Physics {}%  Logic {}%  Drawing {}%  GL driver {}%", Percent(f.physicsShare),
                                Percent(f.logicShare), Percent(f.drawingShare), Percent(f.driverShare)));
    // Left out when there is no CPU figure, so the number of lines varies.
    if (f.cpuMs > 0) lines.push_back(fmt::format("CPU {:.1f} ms a frame (all threads)", f.cpuMs));
    lines.push_back(fmt::format("Draw calls {}  Triangles {}  Shadow texels {}", stats.drawCalls,
                                stats.triangles, stats.shadowTexels));
    lines.push_back(fmt::format("Memory {} MB", FrameProfiler::ResidentBytes() / (1024 * 1024)));
    return lines;
}
