#include "platform/ui/Button.h"

#include "platform/TypeRegistry.h"
#include "platform/ui/PressFeedback.h"

namespace {
const bool registered = RegisterComponent<Button>("Button");
}

void Button::OnPointerClick(const PointerEventData&) { Press(); }

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    // Before the listeners: one of them may change the scene or destroy the button.
    PressFeedback::Notify(*this);
    onClick.Invoke();
}
