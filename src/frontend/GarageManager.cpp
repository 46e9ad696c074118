/*
 * Drives the one button that buys or equips garage items, and separates the previewed look from
 * the equipped one. OnEnable copies the rider's look into the equipped names, and OnDisable puts
 * those names back through UpdateSuit, so an unequipped preview ends with the garage. SetToBuy,
 * SetUse and SetUsed each switch the button's caption and state.
 */
#include "frontend/GarageManager.h"

#include "frontend/GearCategory.h"
#include "platform/Log.h"
#include "platform/Singleton.h"
#include "state/QualityManager.h"
#include "state/RiderQualty.h"
#include "ui/PopupManager.h"

namespace {
const bool registered = RegisterComponent<GarageManager>("GarageManager");

// The rider's look; `bringUp` creates the quality manager when there is none (not while closing).
RiderQualty* Look(bool bringUp = true) {
    QualityManager* q = bringUp ? QualityManager::Instance() : QualityManager::instance.get();
    return q ? &q->riderQuality : nullptr;
}
}  // namespace

void GarageManager::Awake() { ClaimSingleton(instance, this); }

void GarageManager::OnDestroy() {
    // Only the claimed instance clears the pointer, so another copy being destroyed leaves it
    // intact.
    if (instance.get() == this) instance = nullptr;
}

void GarageManager::OnEnable() {
    // From now on the rider's look is the preview and the statics are what is equipped.
    if (RiderQualty* look = Look())
        for (const GearCategory& c : GearCategory::All()) *c.equipped = look->*c.look;
}

void GarageManager::OnDisable() { UpdateSuit(); }

RiderQualty GarageManager::EquippedLook() {
    // Starts from the whole current look so that values outside the categories are kept; a
    // category with an empty equipped name keeps the look's value too.
    RiderQualty equipped = Look() ? *Look() : RiderQualty();
    for (const GearCategory& c : GearCategory::All())
        if (!c.equipped->empty()) equipped.*c.look = *c.equipped;
    return equipped;
}

void GarageManager::Caption(const std::string& caption, TextAnchor alignment, const std::string& price,
                            bool interactable) {
    if (Text* t = buyText.get()) {
        t->SetText(caption);
        t->alignment = alignment;
    }
    if (Text* t = priceText.get()) t->SetText(price);
    if (Button* b = useButton.get()) b->interactable = interactable;
}

// The click only opens the question; the purchase itself waits in _action and is handed to the
// popup. A price of 500 is shown as "$500".
void GarageManager::SetToBuy(int price, std::function<void()> action, const std::string& stuff) {
    _action = std::move(action);
    _stuff = stuff;
    std::string label = "$";
    label += std::to_string(price);  // (not "$" + ...: g++ 12 warns falsely about that)
    Caption("Buy", TextAnchor::MiddleLeft, label, true);
    if (Button* b = useButton.get()) {
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([this] { OpenPanelBuy(); });
    }
}

void GarageManager::SetUse(std::function<void()> action) {
    Caption("Use", TextAnchor::MiddleCenter, "", true);
    if (Button* b = useButton.get()) {
        // The button is shared by all items, so the previous listener has to go or one click would
        // also run the last item's action.
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener(std::move(action));
    }
}

void GarageManager::SetUsed() {
    Caption("Used", TextAnchor::MiddleCenter, "", false);
    // Saving the rider's look here would store a previewed item that is not even owned.
    QualityManager::SaveLook(EquippedLook());
}

void GarageManager::OpenPanelBuy() {
    const std::string question = "Are you sure want to buy this " + _stuff + "?";
    if (PopupManager* popups = PopupManager::instance.get())
        popups->Set(question, {_action}, "Sure");
    else
        Log("no popup manager in this scene to ask: " + question);
    onClicked.Invoke();
}

void GarageManager::UpdateSuit() {
    RiderQualty* look = Look(false);
    if (!look) return;
    const std::string shader = QualityManager::instance->GetCurrentShader();
    for (const GearCategory& c : GearCategory::All()) {
        // Only differing categories are reloaded: if just the helmet was previewed, just the
        // helmet loader runs.
        if (c.equipped->empty() || look->*c.look == *c.equipped) continue;
        // The loader is passed the shader but no item name, so the name goes into the look first.
        look->*c.look = *c.equipped;
        (look->*c.loader)(shader);
    }
}
