/*
 * Picks one control scheme's object by number and activates it after hiding the whole list.
 */
#include "bike/ControllerManager.h"

#include "state/StaticData.h"

namespace {
const bool registered = RegisterComponent<ControllerManager>("ControllerManager");
}

int ControllerManager::ActiveScheme() const {
    const StaticData* data = StaticData::instance.get();
    const int scheme = data && data->isFreeRide ? kFreeRideScheme : StaticData::Controller();
    return StaticData::NearestEntry(scheme, int(controllers.size()), "control scheme");
}

void ControllerManager::Refresh() {
    // Hiding comes first, so an object listed under two schemes still ends up shown.
    for (const auto& c : controllers)
        if (c) c->SetActive(false);
    // An empty list has no entry to index.
    if (controllers.empty()) return;
    if (GameObject* active = controllers[size_t(ActiveScheme())].get()) active->SetActive(true);
}
