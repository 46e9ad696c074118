#pragma once
#include <functional>

#include "platform/Component.h"

/// Banner, interstitial and rewarded ads. No ad service is wired in yet, so it reports that no
/// ads are available and the loading screen never waits for one.
class AdManager : public Component {
public:
    static inline Ref<AdManager> instance;

    /// Whether ads can be shown at all.
    static bool IsAdAvailable();
    /// The loading screen's interstitial; `callback` continues the load once the ad is done.
    void ShowFreeRideAd(std::function<void()> callback);

    void Awake() override;
};
