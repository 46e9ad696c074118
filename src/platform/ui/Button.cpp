#include "platform/ui/Button.h"

#include "platform/TypeRegistry.h"

namespace {
const bool registered = RegisterComponent<Button>("Button");
}

void Button::OnPointerClick(const PointerEventData&) { Press(); }

void Button::Press() {
    if (isActiveAndEnabled() && IsInteractable()) onClick.Invoke();
}
