#pragma once
// One hidden software-GL window shared by the rendering benchmarks.
#include <cstdlib>

#include "platform/window/Window.h"

inline bool OpenBenchWindow() {
    static bool tried = false, ok = false;
    if (!tried) {
        tried = true;
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WindowConfig c;
        c.hidden = true;
        c.vsync = false;
        ok = Window::Open(c);
    }
    return ok;
}
