#pragma once
#include <memory>
#include <tuple>

#include "platform/Component.h"
#include "platform/TypeRegistry.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

class GearMenu;
struct ItemClass;

/// One item tile of a garage shop. Registered as BikeTab, ClotheTab, HelmetTab, GlassesTab,
/// GlovesTab and BootsTab; the tile carries a LeantweenEditor that plays its entrance.
class GearTab : public Component {
public:
    Ref<Image> icon;
    Ref<Image> thisImage;  // the tile's own background
    Ref<GameObject> hover;  // shown while the tile is selected
    Ref<Button> thisButton;
    ItemClass* item = nullptr;  // in the catalogue
    Ref<GearMenu> menu;

    static constexpr float kEntranceStagger = 0.04f;  // seconds between tiles

    void SetItem(ItemClass& item, GearMenu* menu, std::shared_ptr<Sprite> icon, int index);
    void OnClick();
    void ActivateHover(bool activated);

    static constexpr auto fields() {
        return std::tuple{field("icon", &GearTab::icon), field("thisImage", &GearTab::thisImage),
                          field("hover", &GearTab::hover), field("thisButton", &GearTab::thisButton),
                          field("menu", &GearTab::menu)};
    }
    static constexpr auto methods() { return std::tuple{method("OnClick", &GearTab::OnClick)}; }
};
