#include "ads/AdManager.h"

#include "platform/Log.h"
#include "platform/Singleton.h"
#include "platform/TypeRegistry.h"

namespace {
const bool registered = RegisterComponent<AdManager>("AdManager");
}  // namespace

bool AdManager::IsAdAvailable() { return false; }

void AdManager::ShowFreeRideAd(std::function<void()> callback) {
    if (callback) callback();  // no ad service: nothing to show
}

void AdManager::ShowRewardedVideo(std::function<void()> callback) {
    (void)callback;  // no ad service: the reward is never paid
    Log("call add");
}

void AdManager::RequestCarreerr() {}
void AdManager::RequestBanner() {}
void AdManager::ShowBanner() {}
void AdManager::HideBanner() {}

void AdManager::Awake() { ClaimSingleton(instance, this); }

void AdManager::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}
