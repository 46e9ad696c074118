// The game's virtual axes and what feeds them, bound at start-up.
#include "platform/Input.h"

namespace {
const bool registered = [] {
    Input::BindAxis({"Horizontal",
                     {Key::Right, Key::D},
                     {Key::Left, Key::A},
                     {{PadAxis::LeftX}},
                     {{PadButton::DpadLeft, -1}, {PadButton::DpadRight, 1}}});
    // The pad's stick y grows downwards; "Vertical" grows upwards.
    Input::BindAxis({"Vertical", {Key::Up, Key::W}, {Key::Down, Key::S}, {{PadAxis::LeftY, -1}}, {}});
    Input::BindAxis({"Torque", {Key::Up, Key::W}, {}, {{PadAxis::TriggerRight}}, {{PadButton::A}}});
    Input::BindAxis({"Brake", {Key::Down, Key::S}, {}, {{PadAxis::TriggerLeft}}, {{PadButton::B}}});
    // The boost key and button press the on-screen boost control, which spends the fuel and
    // raises "Boost" itself.
    Input::BindAxis({"BoostButton",
                     {Key::LeftShift, Key::RightShift},
                     {},
                     {},
                     {{PadButton::X}, {PadButton::RightShoulder}}});
    Input::BindAxis({"Pause", {}, {}, {}, {{PadButton::Start}}});
    return true;
}();
}  // namespace
