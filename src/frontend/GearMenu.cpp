/*
 * Runs a garage shop from the list to the purchase. SpawnItems builds one tile per catalogue item;
 * a click, or the worn item's tile while the list is being built, leads to ChangeItem, which
 * records the selection, chooses the garage's button state and previews the item on the rider. The
 * callbacks handed to the garage then run Buy or Use on selectedItem. Owned ids live in the saved
 * profile, while isOwned and isLocked on the catalogue items are worked out again at each build.
 */
#include "frontend/GearMenu.h"

#include <algorithm>

#include "frontend/GarageManager.h"
#include "frontend/GearTab.h"
#include "frontend/InventoryUpdater.h"
#include "frontend/TextureSpriteManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ui/Toast.h"
#include "state/DataResources.h"
#include "state/QualityManager.h"
#include "state/StaticData.h"

namespace {
// One class under the six shop names, each name creating the menu of its category.
const bool registered = [] {
    // The plain registration comes first because its entry is the pattern for the named copies
    // below, which replace just the name and the factory.
    RegisterComponent<GearMenu>("GearMenu");
    const ComponentType base = *TypeRegistry::Get().Find("GearMenu");
    for (const GearCategory& c : GearCategory::All()) {
        ComponentType named = base;
        named.name = c.menuName;
        named.create = [kind = c.kind] {
            auto menu = std::make_unique<GearMenu>();
            menu->category = kind;
            return std::unique_ptr<Component>(std::move(menu));
        };
        TypeRegistry::Get().Add(std::move(named));
    }
    return true;
}();

RiderQualty* Look() {
    QualityManager* q = QualityManager::Instance();
    return q ? &q->riderQuality : nullptr;
}

void Preview(const GearCategory& c, const std::string& item) {
    RiderQualty* look = Look();
    if (!look) return;
    // The name has to be in place before the loader runs, since the loader is passed the shader
    // but not the item. The equipped name stays untouched, so a preview can be undone.
    look->*c.look = item;
    (look->*c.loader)(QualityManager::Instance()->GetCurrentShader());
}

bool Contains(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }
}  // namespace

void GearMenu::SpawnItem(bool stat) {
    if (stat) {
        SpawnItems();
        return;
    }
    Clear();
    if (GarageManager* g = GarageManager::instance.get()) g->UpdateSuit();
}

void GearMenu::SpawnItems() {
    Clear();
    StaticData* data = StaticData::Instance();
    DataResources* catalogue = DataResources::Instance();
    if (!data || !catalogue || !tabTemplate || !itemContainer) {
        Log("GearMenu on " + gameObject()->name + ": needs the catalogue, a tile template and a container");
        return;
    }
    const GearCategory& c = Category();
    // A preview left on the rider by another list must not pass for the worn item below.
    if (GarageManager* g = GarageManager::instance.get()) g->UpdateSuit();
    const RiderQualty* look = Look();
    std::vector<int>& owned = data->itemContainer.*c.owned;
    std::vector<ItemClass>& items = (catalogue->*c.container).items;
    for (size_t index = 0; index < items.size(); ++index) {
        ItemClass& item = items[index];
        GameObject* copy = Instantiate(tabTemplate.get(), itemContainer.get());
        copy->SetActive(true);
        auto* tab = copy->GetComponent<GearTab>();
        if (!tab) {
            Log("GearMenu on " + gameObject()->name + ": the tile template has no tile component");
            Destroy(copy);
            return;
        }
        // Reaching the requirement exactly is enough: with 15 stars an item asking for 15 is open
        // and one asking for 16 is locked.
        item.isLocked = StaticData::Stars() < item.stars;
        item.isOwned = Contains(owned, item.id);
        if (!item.isOwned && look && look->*c.look == item.pathItem) {
            // The worn item (the starting gear at first) becomes owned.
            owned.push_back(item.id);
            data->SaveInventory();
            item.isOwned = true;
        }
        auto icon = item.isLocked ? lockedItem.ptr : TextureSpriteManager::GetSprite(item.pathIcon);
        // The tile joins the list before SetItem, because SetItem may click the worn item's tile
        // at once, and ChangeItem then walks this list. The owned flag must be settled by now for
        // the same reason.
        spawnedTabs.emplace_back(tab);
        tab->SetItem(item, this, icon, int(index));
    }
}

void GearMenu::Clear() {
    // Hidden now, destroyed at the end of the frame: Clear also runs while the scene is torn down.
    for (auto& tab : spawnedTabs)
        if (GearTab* t = tab.get()) {
            t->gameObject()->SetActive(false);
            Destroy(t->gameObject());
        }
    spawnedTabs.clear();
}

void GearMenu::ChangeItem(ItemClass& item, GearTab* tab) {
    (void)tab;  // the caller highlights its own tile afterwards
    // Set before the callbacks are handed out, as Buy and Use read the selection when they run,
    // not when they are created. It points at the catalogue entry, so it does not depend on the
    // tile.
    selectedItem = &item;
    for (auto& t : spawnedTabs)
        if (t) t->ActivateHover(false);
    const GearCategory& c = Category();
    if (GarageManager* g = GarageManager::instance.get()) {
        // Ownership is tested first, then the equipped name. The rider's current look would not do
        // here, as it may be showing a preview.
        if (!item.isOwned)
            g->SetToBuy(item.price, [this] { Buy(); }, c.word);
        else if (*c.equipped == item.pathItem)
            g->SetUsed();
        else
            g->SetUse([this] { Use(); });
    }
    Preview(c, item.pathItem);
}

void GearMenu::Use() {
    if (!selectedItem) return;
    const GearCategory& c = Category();
    *c.equipped = selectedItem->pathItem;
    if (GarageManager* g = GarageManager::instance.get()) g->SetUsed();
    selectedItem->isOwned = true;
}

void GearMenu::Buy() {
    StaticData* data = StaticData::Instance();
    if (!selectedItem || !data) return;
    // A price equal to the balance passes: 500 money buys an item for 500 and leaves 0.
    if (StaticData::Money() < selectedItem->price) {
        Toast::Show("Your money is not enough");
        return;
    }
    // The money and the item go into one save, so no crash can take one without the other.
    ModelContainer& profile = data->itemContainer;
    profile.money -= selectedItem->price;
    selectedItem->isLocked = false;
    std::vector<int>& owned = profile.*Category().owned;
    if (!Contains(owned, selectedItem->id)) owned.push_back(selectedItem->id);
    data->SaveInventory();
    // Buying also equips, and Use is what sets the item's isOwned flag.
    Use();
    if (InventoryUpdater* readout = InventoryUpdater::instance.get()) readout->UpdateInventory();
}

void GearMenu::OnDestroy() { spawnedTabs.clear(); }
