#include "platform/ui/PressFeedback.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"

void PressFeedback::OnEnable() { EnabledComponents::Enable(this); }

void PressFeedback::OnDisable() { EnabledComponents::Disable(this); }

void PressFeedback::Notify(Button& pressed) {
    Engine* world = pressed.gameObject()->world();
    if (!world) return;
    // A copy: a feedback may disable itself or another while it runs.
    std::vector<PressFeedback*> feedbacks = world->enabledComponents().Of<PressFeedback>();
    for (PressFeedback* f : feedbacks) f->OnButtonPressed(pressed);
}
