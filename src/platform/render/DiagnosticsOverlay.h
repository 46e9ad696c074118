#pragma once
// The diagnostics read-out, toggled with F3 in any scene: frame time (mean and worst of the last
// second), frame rate, the shares of the frame spent in physics, game logic, drawing and the GL
// driver, draw calls, triangles and memory. The renderer draws it over everything, the screen UI
// included; a run without a renderer has none.
#include <string>
#include <vector>

struct RenderStats;

class DiagnosticsOverlay {
public:
    static bool visible();
    static void SetVisible(bool on);
    /// F3 toggles the read-out; the renderer asks once a frame.
    static void HandleKeys();
    /// The read-out's lines for the frame drawn with `stats`.
    static std::vector<std::string> Lines(const RenderStats& stats);
};
