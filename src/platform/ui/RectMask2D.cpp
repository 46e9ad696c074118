/*
 * Intersects the screen boxes of the enabled masks on an object and its ancestors into one clip
 * box.
 */
#include "platform/ui/RectMask2D.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/TypeRegistry.h"

namespace {
const bool registered = RegisterComponent<RectMask2D>("RectMask2D");

Rect ScreenBox(const RectTransform* rt) {
    // A tilted mask clips by its enclosing upright box, not by its exact outline.
    auto c = rt->GetWorldCorners();
    Vector2 lo(c[0]), hi(c[0]);
    for (const Vector3& p : c) {
        lo = glm::min(lo, Vector2(p));
        hi = glm::max(hi, Vector2(p));
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}
}  // namespace

bool RectMask2D::ScreenClipFor(const GameObject* go, Rect& out) {
    bool any = false;
    Vector2 lo(0), hi(0);
    // The walk starts at the object itself, so its own mask counts too.
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        const GameObject* g = t->gameObject();
        const RectMask2D* mask = g->GetComponent<RectMask2D>();
        const RectTransform* rt = g->GetComponent<RectTransform>();
        if (!mask || !mask->enabled() || !rt) continue;
        Rect box = ScreenBox(rt);
        if (!any) {
            lo = box.min();
            hi = box.max();
            any = true;
        } else {
            lo = glm::max(lo, box.min());
            hi = glm::min(hi, box.max());
        }
    }
    // Masks spanning x 0 to 100 and 150 to 200 give lo 150 and hi 100, so the width is held at 0.
    if (any) out = {lo.x, lo.y, std::max(0.0f, hi.x - lo.x), std::max(0.0f, hi.y - lo.y)};
    return any;
}
