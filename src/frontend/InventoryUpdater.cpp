/*
 * Copies the player's money, stars and name from StaticData into whichever of the three texts are
 * assigned, on enabling and whenever UpdateInventory is called.
 */
#include "frontend/InventoryUpdater.h"

#include <string>

#include "platform/Singleton.h"
#include "state/StaticData.h"

namespace {
const bool registered = RegisterComponent<InventoryUpdater>("InventoryUpdater");
}

void InventoryUpdater::Awake() { ClaimSingleton(instance, this); }

void InventoryUpdater::OnDestroy() {
    // A duplicate being destroyed must not clear the reference to the registered instance.
    if (instance.get() == this) instance = nullptr;
}

void InventoryUpdater::OnEnable() { UpdateInventory(); }

void InventoryUpdater::UpdateInventory() {
    if (Text* t = moneyText.get()) t->SetText(std::to_string(StaticData::Money()));
    if (Text* t = starsText.get()) t->SetText(std::to_string(StaticData::Stars()));
    if (Text* t = usernameText.get()) t->SetText(StaticData::Username());
}
