/*
 * Input is held in one static State that the writers fill and the getters read. Keys and mouse
 * buttons keep a held level plus down and up edges, which the setters latch on a change and
 * EndFrame clears. Each axis stores one value per source, and GetAxis picks the strongest. In a
 * frame, events come first, then FeedKeyboardAxes, then the game's reads, then EndFrame.
 */
#include "platform/Input.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {
struct State {
    bool keys[int(Key::Count)] = {};
    bool keysDown[int(Key::Count)] = {};
    bool keysUp[int(Key::Count)] = {};
    // Axis name, then source name, to the last value written. Values stay until overwritten;
    // EndFrame does not touch them.
    std::map<std::string, std::map<std::string, float>> axes;
    Vector2 mouse{0};
    bool mouseButtons[3] = {}, mouseDown[3] = {}, mouseUp[3] = {};
    Vector2 scroll{0};
    std::vector<Touch> touches;
    bool touchSupported = false;
};
State& S() {
    static State s;
    return s;
}
// Kept apart from State, so Reset can replace the whole State without losing bindings.
std::vector<AxisBinding>& Bindings() {
    static std::vector<AxisBinding> bindings;
    return bindings;
}
// Rejects Key::None and Key::Count, and keeps out-of-range values away from the arrays.
bool ValidKey(Key k) { return int(k) > 0 && int(k) < int(Key::Count); }

bool AnyKey(const std::vector<Key>& keys) {
    return std::any_of(keys.begin(), keys.end(), [](Key k) { return Input::GetKey(k); });
}
}  // namespace

bool Input::GetKey(Key k) { return ValidKey(k) && S().keys[int(k)]; }
bool Input::GetKeyDown(Key k) { return ValidKey(k) && S().keysDown[int(k)]; }
bool Input::GetKeyUp(Key k) { return ValidKey(k) && S().keysUp[int(k)]; }

float Input::GetAxis(const std::string& name) {
    auto it = S().axes.find(name);
    if (it == S().axes.end()) return 0;
    float best = 0;
    // Compares magnitudes but keeps the sign: -1 from the keyboard beats 0.4 from a pad. On a tie,
    // the first source in map order wins.
    for (auto& [src, v] : it->second)
        if (std::fabs(v) > std::fabs(best)) best = v;
    // Sources are stored unclamped, so the limit is applied here.
    return std::clamp(best, -1.0f, 1.0f);
}

Vector2 Input::mousePosition() { return S().mouse; }
bool Input::GetMouseButton(int b) { return b >= 0 && b < 3 && S().mouseButtons[b]; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < 3 && S().mouseDown[b]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < 3 && S().mouseUp[b]; }
Vector2 Input::mouseScrollDelta() { return S().scroll; }
int Input::touchCount() { return int(S().touches.size()); }
const Touch& Input::GetTouch(int i) {
    // Stands in for an index out of range, so the returned reference is valid. A reference to a
    // real touch lasts only until the touch list is replaced.
    static Touch none;
    return (i >= 0 && i < touchCount()) ? S().touches[i] : none;
}
const std::vector<Touch>& Input::touches() { return S().touches; }
bool Input::touchSupported() { return S().touchSupported; }

void Input::BindAxis(AxisBinding binding) {
    auto& list = Bindings();
    // An existing binding is overwritten in place, so each axis name appears once in the list.
    auto same =
        std::find_if(list.begin(), list.end(), [&](const AxisBinding& b) { return b.axis == binding.axis; });
    if (same != list.end())
        *same = std::move(binding);
    else
        list.push_back(std::move(binding));
}
const std::vector<AxisBinding>& Input::axisBindings() { return Bindings(); }

void Input::SetKey(Key k, bool down) {
    if (!ValidKey(k)) return;
    State& s = S();
    // Only a change of level makes an edge, so key repeat does not count as a new press. A press
    // and release within one frame leaves both edges set with the key up, and the tap is not lost.
    if (down && !s.keys[int(k)]) s.keysDown[int(k)] = true;
    if (!down && s.keys[int(k)]) s.keysUp[int(k)] = true;
    s.keys[int(k)] = down;
}
void Input::SetAxis(const std::string& name, float value) { SetAxisSource(name, "", value); }
void Input::SetAxisSource(const std::string& name, const std::string& source, float value) {
    S().axes[name][source] = value;
}
void Input::SetMousePosition(const Vector2& p) { S().mouse = p; }
void Input::SetMouseButton(int b, bool down) {
    if (b < 0 || b >= 3) return;
    State& s = S();
    if (down && !s.mouseButtons[b]) s.mouseDown[b] = true;
    if (!down && s.mouseButtons[b]) s.mouseUp[b] = true;
    s.mouseButtons[b] = down;
}
void Input::AddMouseScroll(const Vector2& notches) { S().scroll += notches; }
void Input::SetTouches(std::vector<Touch> t) { S().touches = std::move(t); }
void Input::SetTouchSupported(bool on) { S().touchSupported = on; }

void Input::FeedKeyboardAxes() {
    for (const AxisBinding& b : Bindings()) {
        float v = 0;
        // Several positive keys still add only 1, and opposite keys held together cancel to 0.
        if (AnyKey(b.positiveKeys)) v += 1;
        if (AnyKey(b.negativeKeys)) v -= 1;
        // Written even when 0; otherwise the axis would keep its last value after the keys are
        // released.
        SetAxisSource(b.axis, "keyboard", v);
    }
}

// Call it after the game has read the frame and before the next events arrive, or new edges would
// be wiped unseen. Held keys, axes, touches and the mouse position carry over.
void Input::EndFrame() {
    State& s = S();
    std::fill(std::begin(s.keysDown), std::end(s.keysDown), false);
    std::fill(std::begin(s.keysUp), std::end(s.keysUp), false);
    std::fill(std::begin(s.mouseDown), std::end(s.mouseDown), false);
    std::fill(std::begin(s.mouseUp), std::end(s.mouseUp), false);
    s.scroll = Vector2(0);
}

// Also clears touch support, which must be set again. A key still held counts as a new press at
// its next SetKey.
void Input::Reset() { S() = State{}; }
