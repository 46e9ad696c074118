/*
 * Pays the player for watching a rewarded video and then shows a panel. Show asks the ad manager
 * for the video, AdMoney pays when the manager calls back, and OpenPanel puts the panel up with an
 * Escape handler. The video and switch callbacks hold a Ref and test it first, since the button
 * can be gone by the time they run.
 */
#include "ads/FreeMoney.h"

#include "ads/AdManager.h"
#include "frontend/InventoryUpdater.h"
#include "platform/ui/EventSystem.h"
#include "state/StaticData.h"

namespace {
const bool registered = RegisterComponent<FreeMoney>("FreeMoney");
}

void FreeMoney::Start() {
    button = GetComponent<Button>();
    ads_ = AdManager::instance;
    if (ads_) {
        Ref<FreeMoney> self(this);
        switchListener_ = ads_->onSwitched.AddListener([self](bool available) {
            if (self) self->gameObject()->SetActive(available);
        });
    }
    if (!AdManager::IsAdAvailable()) gameObject()->SetActive(false);  // nothing to watch
}

// Not done in OnDisable: an inactive button must still hear the switch to be shown again.
void FreeMoney::OnDestroy() {
    if (ads_) ads_->onSwitched.RemoveListener(switchListener_);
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
    if (button) button->interactable = false;
    OpenPanel();
}

void FreeMoney::OpenPanel() {
    if (!panel) return;
    panel->SetActive(true);
    Ref<GameObject> shown = panel;
    // When the panel's own button has already closed it, the handler returns false and leaves
    // Escape to others.
    back_.Push(this, BackPriority::Popup, [this, shown] {
        if (!shown || !shown->activeSelf()) return false;
        shown->SetActive(false);
        back_.Remove();
        return true;
    });
    // Enter closes it too: its button takes the selection.
    if (auto* close = panel->GetComponentInChildren<Button>(); close && EventSystem::current())
        EventSystem::current()->SetSelectedGameObject(close->gameObject());
}

void FreeMoney::OnDisable() { back_.Remove(); }
