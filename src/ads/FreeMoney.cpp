#include "ads/FreeMoney.h"

#include "ads/AdManager.h"
#include "frontend/InventoryUpdater.h"
#include "state/StaticData.h"

namespace {
const bool registered = RegisterComponent<FreeMoney>("FreeMoney");
}

void FreeMoney::Start() {
    button = GetComponent<Button>();
    if (!AdManager::IsAdAvailable()) gameObject()->SetActive(false);  // nothing to watch
}

void FreeMoney::Show() {
    AdManager* ads = AdManager::instance.get();
    if (!ads || (button && !button->interactable)) return;
    Ref<FreeMoney> self(this);
    ads->ShowRewardedVideo([self] {
        if (self) self->AdMoney();
    });
}

void FreeMoney::AdMoney() {
    StaticData::SetMoney(StaticData::Money() + kReward);
    if (InventoryUpdater* readout = InventoryUpdater::instance.get()) readout->UpdateInventory();
    if (panel) panel->SetActive(true);
    if (button) button->interactable = false;
}
