#pragma once
// Display settings that the game may change.

struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

struct Screen {
    /// Seconds of inactivity before the display dims, or a SleepTimeout value; read by the
    /// window backend.
    static int sleepTimeout;
};
