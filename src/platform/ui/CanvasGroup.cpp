/*
 * Combines the CanvasGroup settings that apply to an object by walking up from it: alphas
 * multiply, while interaction and raycasts need each visited group to agree. Without groups, or
 * for a null object, the results are 1 and true.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/GameObject.h"
#include "platform/TypeRegistry.h"

namespace {
const bool registered = RegisterComponent<CanvasGroup>("CanvasGroup");

// Visits the enabled groups from the object upward until one ignores its parents.
template <class Fn>
void ForEachGroup(const GameObject* go, Fn fn) {
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        bool stop = false;
        t->gameObject()->ForEachComponent<CanvasGroup>([&](CanvasGroup* g) {
            if (!g->enabled()) return;
            fn(g);
            // Takes effect only after this object is done, so other groups on it still count.
            stop |= g->ignoreParentGroups;
        });
        if (stop) return;
    }
}
}  // namespace

float CanvasGroup::GroupAlpha(const GameObject* go) {
    float a = 1;
    ForEachGroup(go, [&](CanvasGroup* g) { a *= Mathf::Clamp01(g->alpha); });
    return a;
}

bool CanvasGroup::GroupsAllowInteraction(const GameObject* go) {
    bool ok = true;
    ForEachGroup(go, [&](CanvasGroup* g) { ok &= g->interactable; });
    return ok;
}

bool CanvasGroup::GroupsBlockRaycasts(const GameObject* go) {
    bool ok = true;
    ForEachGroup(go, [&](CanvasGroup* g) { ok &= g->blocksRaycasts; });
    return ok;
}
