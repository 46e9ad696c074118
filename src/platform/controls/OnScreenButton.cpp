/*
 * Each entry point records the pressed state, changes the pointer or the code hold, then lets
 * Changed compare before and after, so OnPress and OnRelease run only when the combined state
 * flips.
 */
#include "platform/controls/OnScreenButton.h"

void OnScreenButton::Changed(bool wasPressed) {
    if (IsPressed() == wasPressed) return;
    if (IsPressed())
        OnPress();
    else
        OnRelease();
}

void OnScreenButton::Hold(bool on) {
    const bool was = IsPressed();
    held_ = on;
    Changed(was);
}

void OnScreenButton::OnPointerDown(const PointerEventData& e) {
    if (pointer_ != kNoPointer) return;  // a second finger on a held button changes nothing
    const bool was = IsPressed();
    pointer_ = e.pointerId;
    Changed(was);
}

void OnScreenButton::OnPointerUp(const PointerEventData& e) {
    if (e.pointerId != pointer_) return;
    const bool was = IsPressed();
    pointer_ = kNoPointer;
    Changed(was);
}

// Both holds drop before Changed runs, so a button held by a finger and by code gets one
// OnRelease.
void OnScreenButton::OnDisable() {
    const bool was = IsPressed();
    pointer_ = kNoPointer;
    held_ = false;
    Changed(was);
}
