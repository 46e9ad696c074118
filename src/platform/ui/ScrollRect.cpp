/*
 * Moves the content rectangle in answer to drags, the wheel and leftover speed. A drag stores
 * where pointer and content started, and each drag event places the content from those two points.
 * LateUpdate measures the speed while the drag lasts, then coasts or springs back once it is over.
 * These paths share Overshoot for the distance back to the edge and Restrict to drop locked axes.
 * Offsets measured in the viewport's local space are added straight to anchoredPosition, so the
 * content's parent must match the viewport in scale and rotation.
 */
#include "platform/ui/ScrollRect.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/TypeRegistry.h"

namespace {
const bool registered = RegisterComponent<ScrollRect>("ScrollRect");

// Rubber band: the further past the edge, the less the content follows.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    // The result stays below viewSize however far the pull goes: in a view of 100, being 100 past
    // the edge gives (1 - 1 / 1.55) * 100, about 35.
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize *
           Mathf::Sign(overStretching);
}

// Bounds of a rectangle's corners in another rectangle's local space.
Rect BoundsIn(const RectTransform* rt, const RectTransform* space) {
    auto corners = rt->GetWorldCorners();
    // Starts inside out, so the first corner sets both ends.
    Vector2 lo(Mathf::Infinity), hi(-Mathf::Infinity);
    for (const Vector3& c : corners) {
        Vector3 l = space->transform()->InverseTransformPoint(c);
        lo = glm::min(lo, Vector2(l));
        hi = glm::max(hi, Vector2(l));
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}
}  // namespace

RectTransform* ScrollRect::ViewRect() const {
    if (RectTransform* v = viewport.get()) return v;
    return GetComponent<RectTransform>();
}

Vector2 ScrollRect::PointerInView(const Vector2& screen) const {
    RectTransform* view = ViewRect();
    return view ? view->ScreenToLocal(screen) : screen;
}

// The delta shifts the content's bounds before the test, so a move can be checked before it is
// applied. With a view from 0 to 100 and content from 20 to 220, the offset is -20.
Vector2 ScrollRect::Overshoot(const Vector2& delta) const {
    RectTransform* c = content.get();
    RectTransform* view = ViewRect();
    if (!c || !view) return Vector2(0);
    Rect v = view->rect();
    Rect b = BoundsIn(c, view);
    b.x += delta.x;
    b.y += delta.y;
    Vector2 offset(0);
    for (int axis = 0; axis < 2; ++axis) {
        float vmin = v.min()[axis], vmax = v.max()[axis];
        float bmin = b.min()[axis], bmax = b.max()[axis];
        if (b.size()[axis] < v.size()[axis]) {
            // Smaller than the view: it stays at the view's start (left, top).
            float target = axis == 0 ? vmin - bmin : vmax - bmax;
            offset[axis] = target;
        } else if (bmin > vmin) {
            // The content is at least as large as the view here, so no more than one of its ends
            // can lie inside it.
            offset[axis] = vmin - bmin;
        } else if (bmax < vmax) {
            offset[axis] = vmax - bmax;
        }
    }
    return offset;
}

Vector2 ScrollRect::Restrict(const Vector2& v) const {
    return {horizontal ? v.x : 0.0f, vertical ? v.y : 0.0f};
}

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
    RectTransform* c = content.get();
    if (!c || !isActiveAndEnabled()) return;
    dragging_ = true;
    velocity_ = Vector2(0);
    pointerStart_ =
        PointerInView(e.pressPosition);  // so the content keeps up with the finger from the press on
    contentStart_ = c->anchoredPosition();
    onBeginDrag.Invoke();
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    RectTransform* c = content.get();
    if (!c || !dragging_) return;
    // Measured from the start of the drag rather than the last event, so edge corrections don't
    // add up.
    Vector2 target = contentStart_ + Restrict(PointerInView(e.position) - pointerStart_);
    // Must be applied first, because Overshoot reads the content where it now stands.
    c->SetAnchoredPosition(target);
    Vector2 over = Restrict(Overshoot());
    if (over == Vector2(0) || movementType == MovementType::Unrestricted) return;
    if (movementType == MovementType::Clamped) {
        target += over;
    } else {
        Vector2 viewSize = ViewRect()->rect().size();
        // Adding all of `over` would put the content back on the edge; taking off the rubber part
        // leaves it slightly past. In a view of 100, a pull of 20 too far shows as about 10.
        for (int axis = 0; axis < 2; ++axis)
            if (over[axis] != 0) target[axis] += over[axis] - RubberDelta(over[axis], viewSize[axis]);
    }
    c->SetAnchoredPosition(target);
}

void ScrollRect::OnEndDrag(const PointerEventData&) {
    if (!dragging_) return;
    dragging_ = false;
    onEndDrag.Invoke();
}

void ScrollRect::OnScroll(const PointerEventData& e) {
    RectTransform* c = content.get();
    if (!c || dragging_ || !isActiveAndEnabled()) return;
    Vector2 wheel = e.scrollDelta;
    // A sideways list scrolls with the ordinary wheel: down shows what lies to the right.
    if (horizontal && !vertical && std::fabs(wheel.x) < std::fabs(wheel.y)) wheel = Vector2(-wheel.y, 0);
    // Content moves against the wheel: one notch down (-1) at sensitivity 60 lifts it by 60.
    Vector2 move = Restrict(-wheel * scrollSensitivity);
    if (move == Vector2(0)) return;
    velocity_ = Vector2(0);
    c->SetAnchoredPosition(c->anchoredPosition() + move);
    // Elastic views stop dead at the edge here too, with no overshoot to spring back from.
    if (movementType != MovementType::Unrestricted)
        c->SetAnchoredPosition(c->anchoredPosition() + Restrict(Overshoot()));
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    float dt = Time::unscaledDeltaTime();
    Vector2 pos = c->anchoredPosition();
    if (!dragging_ && dt > 0) {
        Vector2 over = movementType == MovementType::Unrestricted ? Vector2(0) : Restrict(Overshoot());
        Vector2 next = pos;
        for (int axis = 0; axis < 2; ++axis) {
            if (movementType == MovementType::Elastic && over[axis] != 0) {
                // Spring back over about `elasticity` seconds.
                float k = Mathf::Clamp01(dt / std::max(elasticity, 1e-3f));
                next[axis] += over[axis] * k;
                velocity_[axis] = 0;
            } else if (inertia) {
                // Raising the rate to the power dt makes the slowdown independent of frame rate:
                // at 0.135, a speed of 1000 is 135 after one second.
                velocity_[axis] *= std::pow(decelerationRate, dt);
                if (std::fabs(velocity_[axis]) < 1) velocity_[axis] = 0;
                next[axis] += velocity_[axis] * dt;
            } else {
                velocity_[axis] = 0;
            }
        }
        // The content has not moved yet, so the pending step is passed along to be tested.
        if (movementType == MovementType::Clamped) next += Restrict(Overshoot(next - pos));
        if (next != pos) c->SetAnchoredPosition(next);
    } else if (dragging_ && inertia && dt > 0) {
        Vector2 v = (pos - lastContentPos_) / dt;
        // Blends towards the latest speed, a fifth of the way in a 0.02 s frame, so one jerky
        // frame doesn't decide the coasting and a pause before release lets the speed die away.
        velocity_ = velocity_ + (v - velocity_) * Mathf::Clamp01(dt * 10);
    }
    // Kept up to date outside drags as well, so the first speed sample of a drag doesn't include
    // older movement.
    lastContentPos_ = c->anchoredPosition();
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = Vector2(0);
}

Vector2 ScrollRect::normalizedPosition() const {
    RectTransform* c = content.get();
    RectTransform* view = ViewRect();
    if (!c || !view) return Vector2(0);
    Rect v = view->rect(), b = BoundsIn(c, view);
    Vector2 out(0);
    for (int axis = 0; axis < 2; ++axis) {
        float range = b.size()[axis] - v.size()[axis];
        if (range <= 0) continue;
        // With a view from 0 to 100 and content from -50 to 250, the range is 200 and the result
        // 0.25. An axis whose content fits was skipped above and stays 0.
        out[axis] = Mathf::Clamp01((v.min()[axis] - b.min()[axis]) / range);
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(const Vector2& p) {
    RectTransform* c = content.get();
    RectTransform* view = ViewRect();
    if (!c || !view) return;
    Rect v = view->rect(), b = BoundsIn(c, view);
    Vector2 pos = c->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
        float range = b.size()[axis] - v.size()[axis];
        if (range <= 0) continue;
        float wantedMin = v.min()[axis] - Mathf::Clamp01(p[axis]) * range;
        pos[axis] += wantedMin - b.min()[axis];
    }
    c->SetAnchoredPosition(pos);
    // Otherwise leftover speed would carry the content away from the position just set.
    velocity_ = Vector2(0);
}
