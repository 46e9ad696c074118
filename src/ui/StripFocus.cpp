/*
 * Works out focus from the event system's current selection and stores nothing itself, so each
 * answer is as fresh as that selection. Both conditional ways of gaining focus go through Take.
 * Without an event system Has is false and the taking calls do nothing.
 */
#include "ui/StripFocus.h"

#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Selectable.h"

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

void AdoptTileSelection(const Component* strip) {
    EventSystem* es = EventSystem::current();
    GameObject* selected = es ? es->currentSelectedGameObject() : nullptr;
    if (!selected || selected == strip->gameObject()) return;
    // Climbs from the parent, so a selection nested at any depth in the strip counts; one outside
    // it runs out of parents and keeps the focus.
    for (const Transform* t = selected->transform()->parent(); t; t = t->parent())
        if (t->gameObject() == strip->gameObject()) {
            Take(strip);
            return;
        }
}

void Leave(const Component* strip, const RectTransform* area, MoveDirection direction) {
    if (direction != MoveDirection::Up && direction != MoveDirection::Down) return;
    if (Selectable* next = Selectable::FindFrom(area, direction, strip->gameObject())) next->Select();
}

int StepOf(MoveDirection direction) {
    return direction == MoveDirection::Right ? 1 : direction == MoveDirection::Left ? -1 : 0;
}

int WheelStep(const RectTransform* area) {
    Vector2 wheel = Input::mouseScrollDelta();
    if (wheel.x == 0 && wheel.y == 0) return 0;
    if (area && !area->ContainsScreenPoint(Input::mousePosition())) return 0;
    // Either axis can give +1, and that wins over -1: x = -1 with y = -1 returns 1.
    return (wheel.x > 0 || wheel.y < 0) ? 1 : -1;
}
}  // namespace StripFocus
