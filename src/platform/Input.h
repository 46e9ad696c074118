#pragma once
// Input state of the current frame: keys, mouse, touches and the named virtual axes that on-screen
// controls, the keyboard and game controllers feed. The game binds its axes at start-up
// (BindAxis); the window backend (or a test) writes the state; game code reads it.
#include <string>
#include <vector>

#include "platform/Mathf.h"

enum class Key {
    None,
    Up,
    Down,
    Left,
    Right,
    W,
    A,
    S,
    D,
    Space,
    LeftShift,
    RightShift,
    Escape,
    Return,
    P,
    R,
    F,
    F3,
    F11,
    F12,
    Tab,
    Backspace,
    Count
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position{0};
    Vector2 deltaPosition{0};
    TouchPhase phase = TouchPhase::Began;
};

/// Game-controller inputs, in the standard pad layout.
enum class PadAxis { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight };
enum class PadButton {
    A,
    B,
    X,
    Y,
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight
};

/// What feeds one virtual axis. Keys: any positive key adds 1, any negative key subtracts 1.
/// Controllers: the largest stick deflection over every pad (times `scale`; -1 flips it), and a
/// pressed button sets the axis to its `value`.
struct AxisBinding {
    struct Stick {
        PadAxis axis;
        float scale = 1;
    };
    struct Button {
        PadButton button;
        float value = 1;
    };
    std::string axis;
    std::vector<Key> positiveKeys, negativeKeys;
    std::vector<Stick> sticks;
    std::vector<Button> buttons;
};

struct Input {
    static bool GetKey(Key k);
    static bool GetKeyDown(Key k);
    static bool GetKeyUp(Key k);
    /// Value of a named virtual axis, -1..1 (0 for an unknown axis).
    static float GetAxis(const std::string& name);
    static bool GetButton(const std::string& name) { return GetAxis(name) > 0.5f; }

    static Vector2 mousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    /// Wheel turn this frame in notches: y > 0 away from the user, x > 0 to the right.
    static Vector2 mouseScrollDelta();
    static int touchCount();
    static const Touch& GetTouch(int index);
    static const std::vector<Touch>& touches();
    static bool touchSupported();

    /// Binds a virtual axis (replacing an earlier binding of the same name); bindings outlive Reset.
    static void BindAxis(AxisBinding binding);
    static const std::vector<AxisBinding>& axisBindings();

    // ---- writers (backend and tests) ----
    static void SetKey(Key k, bool down);
    static void SetAxis(const std::string& name, float value);
    /// A source's contribution to an axis; the axis reads the one with the largest magnitude.
    static void SetAxisSource(const std::string& name, const std::string& source, float value);
    static void SetMousePosition(const Vector2& p);
    static void SetMouseButton(int button, bool down);
    /// Adds a wheel turn to this frame's.
    static void AddMouseScroll(const Vector2& notches);
    static void SetTouches(std::vector<Touch> touches);
    static void SetTouchSupported(bool on);
    /// The keyboard's share of every bound axis from the keys held now (the window backend calls
    /// it every frame; a headless driver that presses keys calls it too).
    static void FeedKeyboardAxes();
    /// Ends the frame: "down" and "up" edges clear.
    static void EndFrame();
    static void Reset();
};
