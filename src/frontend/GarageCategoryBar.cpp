/*
 * Switches between the garage shops, using one index for the menus, buttons and stand presets,
 * with opened holding the current one or -1.
 */
#include "frontend/GarageCategoryBar.h"

#include "frontend/GarageStudio.h"
#include "frontend/GearMenu.h"
#include "platform/GameObject.h"

namespace {
const bool registered = RegisterComponent<GarageCategoryBar>("GarageCategoryBar");
}

void GarageCategoryBar::OnEnable() {
    // Cleared first, or Open(0) could be ignored as a repeat.
    opened = -1;
    Open(0);
}

void GarageCategoryBar::OnDisable() { Close(); }

void GarageCategoryBar::Close() {
    if (opened >= 0 && size_t(opened) < menus.size())
        if (GearMenu* m = menus[size_t(opened)].get()) m->SpawnItem(false);
    opened = -1;
}

void GarageCategoryBar::Open(int index) {
    if (index == opened || index < 0 || size_t(index) >= menus.size()) return;
    // Must come before opened changes, because Close uses the old index and then resets it to -1.
    Close();
    opened = index;
    if (GearMenu* m = menus[size_t(index)].get()) m->SpawnItem(true);
    if (GarageStudio* s = studio.get(); s && size_t(index) < presets.size()) s->Set(presets[size_t(index)]);
    for (size_t i = 0; i < buttons.size(); ++i)
        if (Button* b = buttons[i].get())
            if (auto* image = b->GetComponent<Image>()) image->color = int(i) == index ? selectedColor : normalColor;
}
