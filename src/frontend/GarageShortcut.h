#pragma once
#include <string>
#include <tuple>

#include "platform/Component.h"
#include "platform/TypeRegistry.h"

/// `--garage SHOP` (bike, suit, helmet, goggles, gloves or boots): the game starts in the menu
/// scene on the garage tab with that shop open, for a quick look at the items and for screenshots.
class GarageShortcut : public Component {
public:
    std::string shop = "bike";
    static constexpr const char* kMenuScene = "MainMenu";
    static constexpr const char* kGaragePanel = "menus/Garage";

    void Start() override;
    void Update() override;
    /// The category bar index of a shop name; -1 when unknown.
    static int ShopIndex(const std::string& name);

    static constexpr auto fields() { return std::tuple{field("shop", &GarageShortcut::shop)}; }

private:
    bool sceneAsked_ = false;
};
