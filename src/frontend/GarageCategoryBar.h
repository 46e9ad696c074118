#pragma once
#include <tuple>
#include <vector>

#include "platform/Component.h"
#include "platform/Mathf.h"
#include "platform/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

class GearMenu;
class GarageStudio;

/// The garage's category switches: one shop open at a time (the one closed first, so the rider
/// wears the equipped look again before the next list is built), and the stand glides to the
/// category's pose. The switches are buttons, so the menu keys reach them too.
class GarageCategoryBar : public Component {
public:
    std::vector<Ref<GearMenu>> menus;  // index-aligned with buttons and presets
    std::vector<Ref<Button>> buttons;
    std::vector<int> presets;  // GarageCameraMovement preset per category
    Ref<GarageStudio> studio;
    int opened = -1;
    Color selectedColor{0.95f, 0.47f, 0.09f, 1};
    Color normalColor{0.05f, 0.09f, 0.17f, 0.9f};

    void OnEnable() override;
    void OnDisable() override;
    /// Opens category `index`; the open one or an unknown one: nothing.
    void Open(int index);

    static constexpr auto fields() {
        using T = GarageCategoryBar;
        return std::tuple{field("menus", &T::menus),     field("buttons", &T::buttons),
                          field("presets", &T::presets), field("studio", &T::studio),
                          field("selectedColor", &T::selectedColor), field("normalColor", &T::normalColor)};
    }
    static constexpr auto methods() { return std::tuple{method("Open", &GarageCategoryBar::Open)}; }

private:
    void Close();
};
