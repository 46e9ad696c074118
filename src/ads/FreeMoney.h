#pragma once
// The menu's free-money button: a rewarded video for 200 money, once per visit of the menu.
// Hidden while no ads can be shown, also when the player switches them off or on. The reward panel closes
// with its own button (mouse, Enter) or Escape.
#include <tuple>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/TypeRegistry.h"
#include "platform/ui/BackStack.h"
#include "platform/ui/Button.h"

class AdManager;

class FreeMoney : public Component {
public:
    static constexpr int kReward = 200;
    Ref<GameObject> panel;  // shown after the reward
    Ref<Button> button;     // its own button, taken when it first runs

    void Start() override;
    /// Bound to the button: plays a rewarded video that pays AdMoney.
    void Show();
    /// The reward: the money, the read-out, the panel, and the button is spent.
    void AdMoney();

    void OnDisable() override;
    void OnDestroy() override;

    static constexpr auto fields() {
        return std::tuple{field("panel", &FreeMoney::panel), field("button", &FreeMoney::button)};
    }
    static constexpr auto methods() {
        return std::tuple{method("Show", &FreeMoney::Show), method("AdMoney", &FreeMoney::AdMoney)};
    }

private:
    void OpenPanel();
    BackHandler back_;    // Escape closes the reward panel
    Ref<AdManager> ads_;  // whose switch it follows
    int switchListener_ = 0;
};
