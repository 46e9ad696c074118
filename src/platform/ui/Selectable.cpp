#include "platform/ui/Selectable.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace {
Color Scaled(const Color& c, float m) { return {c.r * m, c.g * m, c.b * m, c.a * m}; }
}  // namespace

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::GroupsAllowInteraction(gameObject());
}

Color Selectable::CurrentTint() const {
    if (!IsInteractable()) return Scaled(colors.disabledColor, colors.colorMultiplier);
    if (pressed_) return Scaled(colors.pressedColor, colors.colorMultiplier);
    if (isSelected()) return Scaled(colors.selectedColor, colors.colorMultiplier);
    return Scaled(colors.normalColor, colors.colorMultiplier);
}

bool Selectable::isSelected() const {
    EventSystem* es = EventSystem::current();
    return es && es->currentSelectedGameObject() == gameObject();
}

void Selectable::Select() {
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(gameObject());
}

namespace {
Vector2 ScreenCentre(const RectTransform* rt) {
    auto c = rt->GetWorldCorners();
    return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
}

// Something else drawn over the control's centre (a popup's backdrop) keeps the selection away.
bool Reachable(const Selectable* s, const Vector2& centre) {
    EventSystem* es = EventSystem::current();
    if (!es) return false;
    auto hits = es->RaycastAll(centre);
    if (hits.empty()) return false;
    for (const Transform* t = hits.front().gameObject->transform(); t; t = t->parent())
        if (t->gameObject() == s->gameObject()) return true;
    return false;
}

Vector2 DirectionOf(MoveDirection d) {
    switch (d) {
        case MoveDirection::Left:
            return {-1, 0};
        case MoveDirection::Right:
            return {1, 0};
        case MoveDirection::Up:
            return {0, 1};
        case MoveDirection::Down:
            return {0, -1};
    }
    return {0, 0};
}

bool Under(const GameObject* go, const GameObject* root) {
    for (const Transform* t = go->transform(); t; t = t->parent())
        if (t->gameObject() == root) return true;
    return false;
}
}  // namespace

Selectable* Selectable::FindSelectable(MoveDirection direction) const {
    return FindFrom(GetComponent<RectTransform>(), direction, gameObject());
}

Selectable* Selectable::FindFrom(const RectTransform* own, MoveDirection direction, const GameObject* skip) {
    if (!own) return nullptr;
    Vector2 from = ScreenCentre(own), dir = DirectionOf(direction);
    Selectable* best = nullptr;
    float bestScore = 0;
    for (Selectable* s : FindObjectsOfType<Selectable>()) {
        if ((skip && Under(s->gameObject(), skip)) || !s->isActiveAndEnabled() || !s->IsInteractable())
            continue;
        const RectTransform* rt = s->GetComponent<RectTransform>();
        if (!rt) continue;
        Vector2 to = ScreenCentre(rt), v = to - from;
        float along = glm::dot(v, dir);
        if (along <= 0) continue;
        // Near and straight ahead wins over far or off to the side.
        float score = along / glm::dot(v, v);
        if (score > bestScore && Reachable(s, to)) {
            bestScore = score;
            best = s;
        }
    }
    return best;
}

void Selectable::OnMove(MoveDirection direction) {
    if (Selectable* next = FindSelectable(direction)) next->Select();
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (IsInteractable()) pressed_ = true;
}

void Selectable::OnPointerUp(const PointerEventData&) { pressed_ = false; }

void Selectable::LateUpdate() {
    if (Graphic* g = targetGraphic.get()) g->tint = CurrentTint();
}

void Selectable::OnDisable() {
    pressed_ = false;
    if (Graphic* g = targetGraphic.get()) g->tint = Color::white();
}
