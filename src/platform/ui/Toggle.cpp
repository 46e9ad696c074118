/*
 * Sends clicks and submits through Flip, which acts while the toggle is active and interactable. A
 * change sets isOn, then the check graphic, then calls the listeners, so they find both already
 * updated.
 */
#include "platform/ui/Toggle.h"

#include "platform/TypeRegistry.h"

namespace {
const bool registered = RegisterComponent<Toggle>("Toggle");
}

void Toggle::Awake() {
    Selectable::Awake();
    ShowGraphic();
}

void Toggle::SetIsOn(bool on) {
    if (isOn == on) return;
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn = on;
    ShowGraphic();
}

void Toggle::OnPointerClick(const PointerEventData&) { Flip(); }

void Toggle::OnSubmit() { Flip(); }

void Toggle::Flip() {
    if (isActiveAndEnabled() && IsInteractable()) SetIsOn(!isOn);
}

void Toggle::ShowGraphic() const {
    if (Graphic* g = graphic.get()) g->SetEnabled(isOn);
}
