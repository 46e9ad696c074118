/*
 * Shows one catalogue item as a tile and passes its clicks to the owning shop. SetItem binds the
 * item and, if the rider already wears it, goes through OnClick so that the shop opens with that
 * item selected. The shop clears the highlights and the tile then sets its own.
 */
#include "frontend/GearTab.h"

#include "frontend/GarageManager.h"
#include "frontend/GearCategory.h"
#include "frontend/GearMenu.h"
#include "platform/GameObject.h"
#include "state/QualityManager.h"
#include "ui/LeantweenEditor.h"

namespace {
// The six tile names, and one for a tile template the six shops share.
const bool registered = [] {
    RegisterComponent<GearTab>("GearTab");
    for (const GearCategory& c : GearCategory::All()) RegisterComponent<GearTab>(c.tabName);
    return true;
}();

void StaggerEntrance(GameObject* tile, int index) {
    auto* anim = tile->GetComponent<LeantweenEditor>();
    if (!anim || anim->AnimMainDatas.empty()) return;
    auto& objects = anim->AnimMainDatas.front().data;
    if (objects.empty() || objects.front().data.empty()) return;
    // Delays the first animation step by the tile's place in the list: index 5 starts after 0.2
    // seconds.
    objects.front().data.front().delay = float(index) * GearTab::kEntranceStagger;
}
}  // namespace

void GearTab::SetItem(ItemClass& newItem, GearMenu* owner, std::shared_ptr<Sprite> sprite, int index) {
    StaggerEntrance(gameObject(), index);
    item = &newItem;
    menu = owner;
    if (Image* i = icon.get()) i->SetSprite(std::move(sprite));
    const QualityManager* q = QualityManager::Instance();
    // Needs item and menu set above, since OnClick returns without either.
    if (q && owner && q->riderQuality.*owner->Category().look == item->pathItem) OnClick();
    if (Button* b = thisButton.get()) b->interactable = !item->isLocked;
}

void GearTab::OnClick() {
    GearMenu* owner = menu.get();
    if (!owner || !item) return;
    // This must precede the highlight below, because ChangeItem switches off the hover of the
    // shop's tiles, this one included.
    owner->ChangeItem(*item, this);
    if (Image* i = thisImage.get()) i->color.a = 0;
    ActivateHover(true);
    if (GarageManager* g = GarageManager::instance.get()) g->onClicked.Invoke();
}

void GearTab::ActivateHover(bool activated) {
    if (GameObject* h = hover.get()) h->SetActive(activated);
    if (Image* i = thisImage.get()) i->color = activated ? Color(1, 1, 1, 0) : Color::white();
}
