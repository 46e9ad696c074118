/*
 * Holds the display and on-screen keyboard state in one shared State, which the setters write and
 * the getters read.
 */
#include "platform/Screen.h"

int Screen::sleepTimeout = SleepTimeout::SystemSetting;

namespace {
struct State {
    int width = 1920, height = 1080;
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
    bool keyboardVisible = false;
    bool keyboardAvailable = true;  // the window backend knows
};
State& S() {
    static State s;
    return s;
}
}  // namespace

int Screen::width() { return S().width; }
int Screen::height() { return S().height; }
ScreenOrientation Screen::orientation() { return S().orientation; }

// Sizes below 1 become 1, so (0, -5) gives 1 x 1 and neither side is ever zero.
void Screen::SetResolution(int w, int h) {
    S().width = w > 0 ? w : 1;
    S().height = h > 0 ? h : 1;
}
void Screen::SetOrientation(ScreenOrientation o) { S().orientation = o; }
// Also hides the keyboard and marks it available again.
void Screen::Reset() { S() = State{}; }

bool TouchScreenKeyboard::visible() { return S().keyboardVisible; }
void TouchScreenKeyboard::SetVisible(bool on) { S().keyboardVisible = on && S().keyboardAvailable; }
void TouchScreenKeyboard::SetAvailable(bool on) {
    S().keyboardAvailable = on;
    // Making it available again does not show it.
    if (!on) S().keyboardVisible = false;
}
