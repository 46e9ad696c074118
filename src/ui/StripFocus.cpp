#include "ui/StripFocus.h"

#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/ui/EventSystem.h"

namespace StripFocus {
bool Has(const Component* strip) {
    EventSystem* es = EventSystem::current();
    return es && es->currentSelectedGameObject() == strip->gameObject();
}

void Take(const Component* strip) {
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(strip->gameObject());
}

void TakeIfFree(const Component* strip) {
    EventSystem* es = EventSystem::current();
    if (es && !es->currentSelectedGameObject()) Take(strip);
}

int ArrowStep(const Component* strip) {
    if (!Has(strip)) return 0;
    return (Input::GetKeyDown(Key::Right) ? 1 : 0) - (Input::GetKeyDown(Key::Left) ? 1 : 0);
}

int WheelStep(const RectTransform* area) {
    Vector2 wheel = Input::mouseScrollDelta();
    if (wheel.x == 0 && wheel.y == 0) return 0;
    if (area && !area->ContainsScreenPoint(Input::mousePosition())) return 0;
    return (wheel.x > 0 || wheel.y < 0) ? 1 : -1;
}
}  // namespace StripFocus
