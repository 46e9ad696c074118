#pragma once
// The game window and its OpenGL context (SDL2 backend in SdlWindow.cpp). Game code never needs
// it: the windowed runner opens it, polls its events into Input and swaps it every frame. Tests
// open a hidden one to get a GL context (SDL_VIDEODRIVER=offscreen works without a display).
#include <optional>
#include <string>

#include "platform/Mathf.h"

struct WindowConfig {
    int width = 1280, height = 720;  // pixels
    std::string title = "Motocross";
    bool hidden = false;
    bool fullscreen = false;
    bool vsync = true;
};

struct Window {
    /// Opens the window with an OpenGL 3.3 core context; false (with a log line) when it cannot.
    static bool Open(const WindowConfig& config);
    static void Close();
    static bool IsOpen();
    /// Whether an OpenGL context is current on this thread (this window's or one a test made).
    static bool hasCurrentContext();
    /// Drawable size in pixels.
    static int width();
    static int height();
    static void SetFullscreen(bool on);
    static bool fullscreen();
    static void SetVsync(bool on);
    /// Reads pending events into Input (keys, mouse, touches, game controllers, virtual axes).
    static void PollEvents();
    /// True once the user asked to close the window.
    static bool closeRequested();
    static void Swap();
    /// The system clipboard (Clipboard is the facility game code uses): false or nullopt when
    /// no window is open or the system refuses.
    static bool SetClipboardText(const std::string& text);
    static std::optional<std::string> clipboardText();
};
