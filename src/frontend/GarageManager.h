#pragma once
#include <functional>
#include <string>
#include <tuple>

#include "platform/Component.h"
#include "platform/TypeRegistry.h"
#include "platform/UIEvent.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

class RiderQualty;

/// Runs the garage's shared Buy / Use / Used control and keeps what is equipped apart from what
/// the rider previews. While the garage is open the rider's look is the preview and the six static
/// names are what is equipped; only the equipped names are ever saved.
class GarageManager : public Component {
public:
    static inline std::string bike, clothe, helmet, gloves, glasses, boots;
    static inline Ref<GarageManager> instance;

    Ref<Button> useButton;
    Ref<Text> priceText;
    Ref<Text> buyText;
    UIEvent onClicked;  // every tile click, and the buy popup opening

    std::function<void()> _action;  // the buy of the item awaiting confirmation
    std::string _stuff;             // its category word

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void SetToBuy(int price, std::function<void()> action, const std::string& stuff);
    void SetUse(std::function<void()> action);
    /// "Used", and the equipped look saved as "Suit.json".
    void SetUsed();
    void OpenPanelBuy();
    /// Puts every category's equipped item back on the rider where the preview differs.
    void UpdateSuit();

    /// The rider's look with every category at its equipped item.
    static RiderQualty EquippedLook();

    static constexpr auto fields() {
        return std::tuple{field("useButton", &GarageManager::useButton),
                          field("priceText", &GarageManager::priceText), field("buyText", &GarageManager::buyText),
                          field("onClicked", &GarageManager::onClicked)};
    }
    static constexpr auto methods() {
        return std::tuple{method("OpenPanelBuy", &GarageManager::OpenPanelBuy),
                          method("UpdateSuit", &GarageManager::UpdateSuit)};
    }

private:
    void Caption(const std::string& caption, TextAnchor alignment, const std::string& price, bool interactable);
};
