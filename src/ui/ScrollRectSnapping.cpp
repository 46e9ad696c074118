/*
 * Keeps a row of tabs centred on a marker, with two variants that shape the tabs differently. In
 * each frame `Update` measures the tabs, shapes them through `ShapeTab`, finds the closest and,
 * unless a drag is on, glides the container to `keyTarget_` or else to that closest tab.
 * `SetupSnapper` must run first, since it sizes the lists that `Update` indexes, and the pitch
 * `dis` follows a moment later from `MeasurePitch`.
 */
#include "ui/ScrollRectSnapping.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "ui/StripFocus.h"

namespace {
const bool registered = RegisterComponent<ScrollRectSnapping>("ScrollRectSnapping");
const bool registered2 = RegisterComponent<ScrollRectSnapping2>("ScrollRectSnapping2");
constexpr float kPitchDelay = 0.1f;  // seconds: the layout has placed the tabs by then
constexpr float kFadeDistance = 70;  // world units past the side marker
}  // namespace

void ScrollRectSnapping::SetupSnapper(const std::vector<Transform*>& newTabs) {
    Canvas::ForceUpdateCanvases();
    tabs.clear();
    canvasGroups.clear();
    for (Transform* t : newTabs) {
        if (!t) continue;
        tabs.push_back(t);
        CanvasGroup* g = t->gameObject()->GetComponent<CanvasGroup>();
        // One entry per kept tab, so index i means the same tab in both lists.
        canvasGroups.push_back(g ? g : t->gameObject()->AddComponent<CanvasGroup>());
    }
    distances.assign(tabs.size(), 0);
    sideDistances.assign(tabs.size(), 0);
    closestIndex = 0;
    keyTarget_ = -1;
    if (RectTransform* c = container.get()) c->SetAnchoredPosition({0, 0});
    // Until the pitch is measured, any index aims at the origin, so the container stays put.
    dis = 0;
    // A second setup within the delay replaces the pending measurement instead of adding another.
    CancelInvoke("MeasurePitch");
    Invoke([this] { MeasurePitch(); }, kPitchDelay, "MeasurePitch");
}

void ScrollRectSnapping::MeasurePitch() {
    if (tabs.size() < 2) return;  // one tab has no pitch: it stays at the origin
    auto* a = tabs[0] ? tabs[0]->gameObject()->GetComponent<RectTransform>() : nullptr;
    auto* b = tabs[1] ? tabs[1]->gameObject()->GetComponent<RectTransform>() : nullptr;
    // The first two tabs stand for the whole row, so it needs even spacing: x 150 and 470 give
    // 320.
    if (a && b) dis = std::abs(b->anchoredPosition().x - a->anchoredPosition().x);
}

void ScrollRectSnapping::SnapToCenter(int index) {
    RectTransform* c = container.get();
    if (!c) return;
    Vector2 from = c->anchoredPosition();
    // The clamp makes a long frame land on the target, not beyond it. With speed 10, a 0.02 s
    // frame gives 0.2: from 0 towards tab 2 at pitch 320, x moves to -128.
    float t = Mathf::Clamp01(speedToCenter * Time::deltaTime());
    c->SetAnchoredPosition(from + (Vector2(-dis * float(index), 0) - from) * t);
}

void ScrollRectSnapping::IsDragging(bool dragging) {
    isDragging = dragging;
    if (dragging) {
        // Forgets the wheel or key target, so letting go snaps to the nearest tab.
        keyTarget_ = -1;
        StripFocus::Take(this);
    }
}

void ScrollRectSnapping::OnEnable() { StripFocus::TakeIfFree(this); }

float ScrollRectSnapping::ScaleFor(float d) const {
    if (maxScaleDistance <= 0) return sideSize + centerSize;
    return sideSize + centerSize * (maxScaleDistance - std::min(d, maxScaleDistance)) / maxScaleDistance;
}

void ScrollRectSnapping::ShapeTab(size_t i, float d, float s) {
    // `s` is signed: a tab at or left of the side marker is invisible, one 35 units to its right
    // is half opaque, and from 70 on it is fully opaque.
    if (i < canvasGroups.size())
        if (CanvasGroup* g = canvasGroups[i].get()) g->alpha = std::clamp(s / kFadeDistance, 0.0f, 1.0f);
    tabs[i]->SetLocalScale(Vector3(ScaleFor(d)));
}

void ScrollRectSnapping::Step(int step) {
    if (tabs.empty() || isDragging) return;
    // Counts from a pending target, so quick steps add up: with tab 2 closest, two steps give 3
    // and then 4, even before the row has moved.
    keyTarget_ = std::clamp((keyTarget_ >= 0 ? keyTarget_ : closestIndex) + step, 0, int(tabs.size()) - 1);
}

void ScrollRectSnapping::ReadWheel() {
    Transform* view = container ? container->transform()->parent() : nullptr;
    RectTransform* area = view ? view->gameObject()->GetComponent<RectTransform>() : nullptr;
    int step = area ? StripFocus::WheelStep(area) : 0;
    if (step == 0) return;
    StripFocus::Take(this);
    Step(step);
}

void ScrollRectSnapping::OnMove(MoveDirection direction) {
    if (int step = StripFocus::StepOf(direction))
        Step(step);
    else
        StripFocus::Leave(this, GetComponent<RectTransform>(), direction);
}

void ScrollRectSnapping::OnSubmit() {
    if (tabs.empty()) return;
    // Takes the tab closest now, which during a glide may not yet be the target.
    if (Transform* t = tabs[size_t(std::clamp(closestIndex, 0, int(tabs.size()) - 1))].get())
        if (Button* b = t->gameObject()->GetComponent<Button>()) b->Press();
}

void ScrollRectSnapping::Update() {
    if (tabs.empty()) return;
    float cx = centerPoint ? centerPoint->position().x : 0;
    float sx = sidePoint ? sidePoint->position().x : 0;
    closestIndex = 0;
    closestDistance = INFINITY;
    for (size_t i = 0; i < tabs.size(); ++i) {
        // A missing tab keeps its slot, so the indices of the others do not shift.
        if (!tabs[i]) continue;
        float x = tabs[i]->position().x;
        distances[i] = std::abs(cx - x);
        sideDistances[i] = x - sx;
        ShapeTab(i, distances[i], sideDistances[i]);
        if (distances[i] < closestDistance) {
            closestDistance = distances[i];
            closestIndex = int(i);
        }
    }
    StripFocus::AdoptTileSelection(this);
    if (!isDragging) {
        ReadWheel();
        SnapToCenter(keyTarget_ >= 0 ? keyTarget_ : closestIndex);
    }
    // Also sent during a drag, so listeners follow the row as it moves.
    onUpdateIndex.Invoke(closestIndex);
}

void ScrollRectSnapping2::Start() {
    // A copy is needed because `SetupSnapper` clears `tabs` before it reads its argument.
    std::vector<Transform*> own;
    for (const Ref<Transform>& t : tabs) own.push_back(t.get());
    rects.clear();
    // Skips nulls just as `SetupSnapper` does, so `rects` lines up with the rebuilt `tabs`.
    for (Transform* t : own)
        if (t) rects.push_back(t->gameObject()->GetComponent<RectTransform>());
    SetupSnapper(own);
    canvasGroups.clear();  // this variant leaves alpha alone
}

void ScrollRectSnapping2::ShapeTab(size_t i, float d, float) {
    tabs[i]->SetLocalScale(Vector3(ScaleFor(d)));
    // Grows from 0 at the centre to 1 at the threshold: distance 50 of 200 gives 0.25, which with
    // `posBottomY` 40 lowers the tab by 10.
    float t = distanceTresshold > 0 ? std::clamp(d / distanceTresshold, 0.0f, 1.0f) : 1.0f;
    if (i < rects.size())
        if (RectTransform* rt = rects[i].get()) rt->SetAnchoredPosition({0, -posBottomY * t});
}
