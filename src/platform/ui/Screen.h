#pragma once
// The screen the game draws to, as the window backend reports it. Screen positions (pointer
// input, screen-space canvases) are pixels with the origin at the bottom-left corner and y up.

enum class ScreenOrientation {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4
};

struct Screen {
    static int width();
    static int height();
    static ScreenOrientation orientation();
    /// -1 keeps the screen awake; otherwise the system's own timeout applies.
    static int sleepTimeout();

    // ---- writers (window backend and tests) ----
    static void SetResolution(int width, int height);
    static void SetOrientation(ScreenOrientation o);
    static void SetSleepTimeout(int value);
    /// Back to 1920 x 1080 landscape.
    static void Reset();
};

/// The system's on-screen keyboard. Text fields ask for it on touch devices; the backend reports
/// whether it is really showing.
struct TouchScreenKeyboard {
    static bool visible();
    static void SetVisible(bool on);
};
