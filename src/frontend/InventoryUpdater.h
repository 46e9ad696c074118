/*
 * Declares a component that holds no copy of the values it shows, so a change to them appears only
 * after another UpdateInventory call or the next enabling.
 */
#pragma once
#include <tuple>

#include "platform/Component.h"
#include "platform/TypeRegistry.h"
#include "platform/ui/Text.h"

/// The money, stars and name read-out; refreshed after every buy, a name change and paid money.
class InventoryUpdater : public Component {
public:
    // Lets other code reach the read-out; it may be empty, so test it before use.
    static inline Ref<InventoryUpdater> instance;
    Ref<Text> moneyText;
    Ref<Text> starsText;
    Ref<Text> usernameText;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void UpdateInventory();

    static constexpr auto fields() {
        return std::tuple{field("moneyText", &InventoryUpdater::moneyText),
                          field("starsText", &InventoryUpdater::starsText),
                          field("usernameText", &InventoryUpdater::usernameText)};
    }
    static constexpr auto methods() {
        return std::tuple{method("UpdateInventory", &InventoryUpdater::UpdateInventory)};
    }
};
