#include "platform/ui/Selectable.h"

#include <algorithm>
#include <cmath>
#include <vector>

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

bool Under(const GameObject* go, const GameObject* root) {
    for (const Transform* t = go->transform(); t; t = t->parent())
        if (t->gameObject() == root) return true;
    return false;
}

struct Span {
    float lo = 0, hi = 0;
    float centre() const { return (lo + hi) / 2; }
    float length() const { return hi - lo; }
};
bool Overlap(Span a, Span b) { return a.lo < b.hi && b.lo < a.hi; }
float GapBetween(Span a, Span b) { return std::max({0.0f, b.lo - a.hi, a.lo - b.hi}); }

// A rectangle on screen turned so that `ahead` grows in the arrow's direction and `across` runs
// at right angles to it.
struct Box {
    Span ahead, across;
};

Box Oriented(const RectTransform* rt, MoveDirection d) {
    auto c = rt->GetWorldCorners();
    Span x{std::min(c[0].x, c[2].x), std::max(c[0].x, c[2].x)};
    Span y{std::min(c[0].y, c[2].y), std::max(c[0].y, c[2].y)};
    switch (d) {
        case MoveDirection::Left:
            return {{-x.hi, -x.lo}, y};
        case MoveDirection::Right:
            return {x, y};
        case MoveDirection::Up:
            return {y, x};
        case MoveDirection::Down:
            return {{-y.hi, -y.lo}, x};
    }
    return {x, y};
}

struct Candidate {
    Selectable* selectable = nullptr;
    Box box;
    float gapAhead = 0, gapAcross = 0;
    float offCentre = 0;  // how far its middle lies to the side of the current control's
    bool inLine = false;  // overlaps the current control across the arrow
    float edgeDistance() const { return std::hypot(gapAhead, gapAcross); }
};

// Ahead: past the current control, allowing the two to overlap by up to half the smaller one.
bool Ahead(const Box& from, const Box& to) {
    float slack = std::min(from.ahead.length(), to.ahead.length()) / 2;
    return to.ahead.centre() > from.ahead.centre() && to.ahead.lo >= from.ahead.hi - slack;
}

// Across the arrow: the control in line with the current one, the nearest, its middle nearest
// the current one's when two are as near.
const Candidate* BestInLine(const std::vector<Candidate>& all, const Span* level) {
    const Candidate* best = nullptr;
    for (const Candidate& c : all) {
        if (!c.inLine || (level && !Overlap(c.box.ahead, *level))) continue;
        bool better = !best;
        if (best && level)  // a row: the one nearest the middle
            better = c.offCentre < best->offCentre ||
                     (c.offCentre == best->offCentre && c.gapAhead < best->gapAhead);
        else if (best)
            better = c.gapAhead < best->gapAhead ||
                     (c.gapAhead == best->gapAhead && c.offCentre < best->offCentre);
        if (better) best = &c;
    }
    return best;
}

const Candidate* NearestByEdges(const std::vector<Candidate>& all, const Span* level) {
    const Candidate* best = nullptr;
    for (const Candidate& c : all) {
        if (level && !Overlap(c.box.ahead, *level)) continue;
        float d = c.edgeDistance(), bestD = best ? best->edgeDistance() : 0;
        if (!best || d < bestD || (d == bestD && c.offCentre < best->offCentre)) best = &c;
    }
    return best;
}

// Left and Right stay in the row and stop at its ends. Up and Down take the next row, the controls
// level with the nearest one: the one in line with the current control if the row has one, else
// the row's nearest by the gap between their edges.
const Candidate* Choose(const std::vector<Candidate>& all, MoveDirection d) {
    if (all.empty()) return nullptr;
    if (d == MoveDirection::Left || d == MoveDirection::Right) return BestInLine(all, nullptr);
    const Candidate* nearest = &all.front();
    for (const Candidate& c : all)
        if (c.gapAhead < nearest->gapAhead ||
            (c.gapAhead == nearest->gapAhead && c.gapAcross < nearest->gapAcross))
            nearest = &c;
    const Span row = nearest->box.ahead;
    const Candidate* inLine = BestInLine(all, &row);
    return inLine ? inLine : NearestByEdges(all, &row);
}
}  // namespace

Selectable* Selectable::FindSelectable(MoveDirection direction) const {
    return FindFrom(GetComponent<RectTransform>(), direction, gameObject());
}

Selectable* Selectable::FindFrom(const RectTransform* own, MoveDirection direction, const GameObject* skip) {
    if (!own) return nullptr;
    const Box from = Oriented(own, direction);
    std::vector<Candidate> candidates;
    for (Selectable* s : FindObjectsOfType<Selectable>()) {
        if ((skip && Under(s->gameObject(), skip)) || !s->isActiveAndEnabled() || !s->IsInteractable())
            continue;
        const RectTransform* rt = s->GetComponent<RectTransform>();
        if (!rt) continue;
        Box to = Oriented(rt, direction);
        if (!Ahead(from, to) || !Reachable(s, ScreenCentre(rt))) continue;
        candidates.push_back(
            {s, to, std::max(0.0f, to.ahead.lo - from.ahead.hi), GapBetween(from.across, to.across),
             std::abs(to.across.centre() - from.across.centre()), Overlap(from.across, to.across)});
    }
    const Candidate* chosen = Choose(candidates, direction);
    return chosen ? chosen->selectable : nullptr;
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
