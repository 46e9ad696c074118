#pragma once
// Fades and gates a whole UI subtree: alpha multiplies into every graphic below, interactable
// false disables the controls below, blocksRaycasts false lets the pointer pass through.
// A group with ignoreParentGroups stops the groups above it from applying.
#include "platform/Component.h"

class CanvasGroup : public Component {
public:
    float alpha = 1;  // 0..1
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    /// Product of the alphas of the enabled groups on the object and above it.
    static float GroupAlpha(const GameObject* go);
    static bool GroupsAllowInteraction(const GameObject* go);
    static bool GroupsBlockRaycasts(const GameObject* go);

    static constexpr auto fields() {
        return std::tuple{field("alpha", &CanvasGroup::alpha),
                          field("interactable", &CanvasGroup::interactable),
                          field("blocksRaycasts", &CanvasGroup::blocksRaycasts),
                          field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups)};
    }
};
