/*
 * Turns one pointer's position into a stick value of -1 to 1 per axis and hands it to two virtual
 * axes and the knob. Press and drag go through Follow, while release and disable set zero, and all
 * of them end in SetValue so that value, axes and knob change together.
 */
#include "platform/controls/OnScreenJoystick.h"

#include "platform/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace {
const bool registered = RegisterComponent<OnScreenJoystick>("OnScreenJoystick");
constexpr int kNoPointer = -1000;
}  // namespace

void OnScreenJoystick::OnEnable() {
    // An axis is built once and kept across disabling, so a name changed after that is not picked
    // up.
    if (!horizontal_ && !horizontalAxisName.empty())
        horizontal_ = std::make_unique<VirtualAxis>(horizontalAxisName);
    if (!vertical_ && !verticalAxisName.empty()) vertical_ = std::make_unique<VirtualAxis>(verticalAxisName);
    for (auto* axis : {horizontal_.get(), vertical_.get()})
        if (axis) VirtualAxes::Register(*axis);
}

void OnScreenJoystick::OnDisable() {
    pointer_ = kNoPointer;
    // Registering publishes the stored value, so without this reset a re-enabled stick would start
    // at its old deflection.
    SetValue(Vector2(0));
    for (auto* axis : {horizontal_.get(), vertical_.get()})
        if (axis) VirtualAxes::Unregister(*axis);
}

void OnScreenJoystick::OnPointerDown(const PointerEventData& e) {
    if (pointer_ != kNoPointer) return;
    pointer_ = e.pointerId;
    Follow(e.position);
}

void OnScreenJoystick::OnDrag(const PointerEventData& e) {
    if (e.pointerId == pointer_) Follow(e.position);
}

void OnScreenJoystick::OnPointerUp(const PointerEventData& e) {
    if (e.pointerId != pointer_) return;
    pointer_ = kNoPointer;
    SetValue(Vector2(0));
}

void OnScreenJoystick::Follow(const Vector2& screenPoint) {
    auto* rect = GetComponent<RectTransform>();
    if (!rect || movementRange <= 0) return;
    Vector2 offset = rect->ScreenToLocal(screenPoint) - rect->rect().center();
    const float length = glm::length(offset);
    // Pulls the offset back onto the circle without turning it: with a range of 100, (300, 400)
    // has length 500, becomes (60, 80) and yields (0.6, 0.8).
    if (length > movementRange) offset *= movementRange / length;
    SetValue(offset / movementRange);
}

void OnScreenJoystick::SetValue(const Vector2& v) {
    value_ = v;
    if (horizontal_) horizontal_->Update(v.x);
    if (vertical_) vertical_->Update(v.y);
    if (knob) knob->SetAnchoredPosition(v * movementRange);
}
