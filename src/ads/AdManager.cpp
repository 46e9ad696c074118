#include "ads/AdManager.h"

#include "platform/Singleton.h"
#include "platform/TypeRegistry.h"

namespace {
const bool registered = RegisterComponent<AdManager>("AdManager");
}  // namespace

bool AdManager::IsAdAvailable() { return false; }

void AdManager::ShowFreeRideAd(std::function<void()> callback) {
    if (callback) callback();  // no ad service: nothing to show
}

void AdManager::Awake() { ClaimSingleton(instance, this); }
