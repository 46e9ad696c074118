/*
 * Turns anchors, pivot, size and anchored position into the Transform's local x and y, and takes
 * direct moves of the Transform back into the anchored position. Sizes are worked out on demand
 * from the stored values up the parent chain; only positions are written to the Transform. Setters
 * call Sync, change their field, then call Apply; both end in SyncSelf, which compares the
 * Transform with the values it last wrote to tell a direct move from its own.
 */
#include "platform/ui/RectTransform.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Screen.h"
#include "platform/TypeRegistry.h"
#include "platform/ui/Canvas.h"

namespace {
const bool registered = RegisterComponent<RectTransform>("RectTransform");

// A root canvas drawn over the screen: its rectangle is the screen divided by its scale.
const Canvas* ScreenCanvasOf(const RectTransform* rt) {
    const Canvas* c = rt->GetComponent<Canvas>();
    return (c && c->isRootCanvas() && c->renderMode != RenderMode::WorldSpace) ? c : nullptr;
}
}  // namespace

void RectTransform::Awake() { Sync(); }

Vector2 RectTransform::anchoredPosition() const {
    Sync();
    return anchoredPosition_;
}

void RectTransform::SetAnchorMin(const Vector2& v) {
    Sync();
    anchorMin_ = v;
    Apply();
}
void RectTransform::SetAnchorMax(const Vector2& v) {
    Sync();
    anchorMax_ = v;
    Apply();
}
void RectTransform::SetAnchors(const Vector2& min, const Vector2& max) {
    Sync();
    anchorMin_ = min;
    anchorMax_ = max;
    Apply();
}
void RectTransform::SetPivot(const Vector2& v) {
    Sync();
    pivot_ = v;
    Apply();
}
void RectTransform::SetSizeDelta(const Vector2& v) {
    Sync();
    sizeDelta_ = v;
    Apply();
}
void RectTransform::SetAnchoredPosition(const Vector2& v) {
    // Sync must come before the assignment: a direct move still waiting to be noticed would
    // otherwise be found by Apply, which would overwrite the new value with the moved place.
    Sync();
    anchoredPosition_ = v;
    Apply();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    if (axis < 0 || axis > 1) return;
    Vector2 d = sizeDelta();
    // Solves the size formula of rect() for sizeDelta: with a parent 400 wide and anchors 0 to 1,
    // a size of 300 needs 300 - 400 = -100.
    d[axis] = size - ParentSize()[axis] * (anchorMax_[axis] - anchorMin_[axis]);
    SetSizeDelta(d);
}

Vector2 RectTransform::ParentSize() const { return ParentRect().size(); }

Rect RectTransform::ParentRect() const {
    const Transform* parent = transform()->parent();
    const RectTransform* prt = parent ? parent->GetComponent<RectTransform>() : nullptr;
    // With no parent rectangle the stretched part of the size is 0, leaving sizeDelta alone, and
    // the anchor reference is the parent's origin.
    return prt ? prt->rect() : Rect{};
}

Rect RectTransform::rect() const {
    Vector2 size;
    if (const Canvas* c = ScreenCanvasOf(this))
        size = Vector2(float(Screen::width()), float(Screen::height())) / c->scaleFactor();
    else
        size = sizeDelta_ + (anchorMax_ - anchorMin_) * ParentSize();
    return Rect{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReference() const {
    Rect pr = ParentRect();
    // Between spread anchors the pivot picks the point: a parent spanning -200 to 200 with anchors
    // 0.25 and 0.75 gives -100 for pivot 0 and 0 for pivot 0.5.
    return pr.min() + pr.size() * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
}

void RectTransform::Sync() const {
    if (!gameObject()) return;
    const Transform* parent = transform()->parent();
    // The climb ends at the first parent without a RectTransform.
    if (const RectTransform* prt = parent ? parent->GetComponent<RectTransform>() : nullptr) prt->Sync();
    SyncSelf();
}

// The parents need no second pass, since each setter has just run Sync.
void RectTransform::Apply() const { SyncSelf(); }

void RectTransform::SyncSelf() const {
    Transform* t = transform();
    if (const Canvas* c = ScreenCanvasOf(this)) {
        float s = c->scaleFactor();
        Vector3 center(Screen::width() * 0.5f, Screen::height() * 0.5f, 0.0f);
        if (t->position() != center) t->SetPosition(center);
        if (t->localScale() != Vector3(s)) t->SetLocalScale(Vector3(s));
        if (t->rotation() != Quat::Identity()) t->SetRotation(Quat::Identity());
        synced_ = true;
        return;
    }
    const Transform* parent = t->parent();
    Vector3 lp = t->localPosition();
    Vector2 current(lp.x, lp.y);
    Vector2 reference = AnchorReference();
    if (std::isnan(anchoredPosition_.x) || std::isnan(anchoredPosition_.y)) {
        anchoredPosition_ = current - reference;
    } else if (synced_) {
        // Someone moved the Transform since the last write: that move becomes the anchored
        // position. After a re-parent that kept the world pose, measure against the new parent.
        if (parent != writtenParent_) {
            // If the local position is unchanged, the anchored position is kept and the rectangle
            // moves to its place under the new parent.
            if (current != writtenLocal_) anchoredPosition_ = current - reference;
        } else if (current != writtenLocal_) {
            // The old reference keeps a parent's resize out of the move: if the reference went
            // from 0 to 50 while code moved x from 0 to 10, the anchored x is 10 and the result
            // 60.
            anchoredPosition_ = current - writtenReference_;
        }
    }
    Vector2 wanted = reference + anchoredPosition_;
    if (wanted != current) t->SetLocalPosition(Vector3(wanted.x, wanted.y, lp.z));
    writtenLocal_ = wanted;
    writtenReference_ = reference;
    writtenParent_ = parent;
    synced_ = true;
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    Rect r = rect();
    return {Vector3(r.x, r.y, 0), Vector3(r.x, r.y + r.height, 0), Vector3(r.x + r.width, r.y + r.height, 0),
            Vector3(r.x + r.width, r.y, 0)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    Sync();
    auto corners = GetLocalCorners();
    for (Vector3& c : corners) c = transform()->TransformPoint(c);
    return corners;
}

Vector2 RectTransform::ScreenToLocal(const Vector2& p) const {
    Sync();
    const Transform* t = transform();
    // Cast a ray into the screen and meet the rectangle's plane, so tilted rectangles work too.
    Vector3 normal = t->forward();
    Vector3 origin(p.x, p.y, 0), dir(0, 0, 1);
    float facing = glm::dot(dir, normal);
    // Seen edge-on, the plane has no single meeting point; infinity lies outside any finite
    // rectangle, so ContainsScreenPoint gives false.
    if (std::fabs(facing) < 1e-5f) return Vector2(Mathf::Infinity);
    // The distance may be negative, so rectangles on either side of z = 0 are met.
    float dist = glm::dot(t->position() - origin, normal) / facing;
    Vector3 local = t->InverseTransformPoint(origin + dir * dist);
    return Vector2(local.x, local.y);
}

bool RectTransform::ContainsScreenPoint(const Vector2& p) const { return rect().Contains(ScreenToLocal(p)); }
