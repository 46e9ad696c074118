#pragma once
#include <string>
#include <tuple>
#include <vector>

#include "frontend/GearCategory.h"
#include "platform/Component.h"
#include "platform/Resources.h"
#include "platform/Transform.h"
#include "platform/TypeRegistry.h"
#include "platform/render/Texture.h"

class GearTab;

/// One garage shop: lists its category's items as tiles, previews the clicked one on the rider and
/// buys or equips it. Registered as BikeMenu, ClotheMenu, HelmetMenu, GlassesMenu, GlovesMenu and
/// BootsMenu, each with its own category.
class GearMenu : public Component {
public:
    GearKind category = GearKind::Bike;
    Ref<GameObject> tabTemplate;    // one tile
    Ref<Transform> itemContainer;   // parent of the tiles
    Asset<Sprite> lockedItem;       // shown for an item above the player's stars
    std::vector<Ref<GearTab>> spawnedTabs;
    ItemClass* selectedItem = nullptr;  // the item last clicked, in the catalogue

    const GearCategory& Category() const { return GearCategory::Of(category); }

    /// The category's switch: on builds the list, off tears it down and restores the equipped look.
    void SpawnItem(bool stat);
    void SpawnItems();
    void Clear();
    void ChangeItem(ItemClass& item, GearTab* tab);
    void Use();
    void Buy();

    void OnDestroy() override;

    static constexpr auto fields() {
        return std::tuple{field("category", &GearMenu::category), field("tabTemplate", &GearMenu::tabTemplate),
                          field("itemContainer", &GearMenu::itemContainer),
                          field("lockedItem", &GearMenu::lockedItem)};
    }
    static constexpr auto methods() {
        return std::tuple{method("SpawnItem", &GearMenu::SpawnItem), method("Use", &GearMenu::Use),
                          method("Buy", &GearMenu::Buy)};
    }
};
