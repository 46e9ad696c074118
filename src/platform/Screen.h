#pragma once
// Display settings that the game may change, and the screen the game draws to as the window
// backend reports it. Screen positions (pointer input, screen-space canvases) are pixels with the
// origin at the bottom-left corner and y up.

struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

enum class ScreenOrientation {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4
};

struct Screen {
    /// Seconds of inactivity before the display dims, or a SleepTimeout value; read by the
    /// window backend.
    static int sleepTimeout;

    static int width();
    static int height();
    static ScreenOrientation orientation();

    // ---- writers (window backend and tests) ----
    static void SetResolution(int width, int height);
    static void SetOrientation(ScreenOrientation o);
    /// Back to 1920 x 1080 landscape-left (the sleep timeout is left alone).
    static void Reset();
};

/// The system's on-screen keyboard. Text fields ask for it on touch devices; the backend reports
/// whether it is really showing.
struct TouchScreenKeyboard {
    static bool visible();
    static void SetVisible(bool on);
    /// Whether the system has one at all (the desktop has none: fields then never see it shown).
    static void SetAvailable(bool on);
};
