#pragma once
#include <functional>

#include "platform/Component.h"
#include "platform/Object.h"

/// Banner, interstitial and rewarded ads. No ad service is wired in yet, so it reports that no
/// ads are available: the loading screen never waits for one, nothing is shown and no reward is
/// ever paid, so callers see what they see when an ad fails to load.
class AdManager : public Component {
public:
    static inline Ref<AdManager> instance;

    /// Whether ads can be shown at all.
    static bool IsAdAvailable();
    /// The loading screen's interstitial; `callback` continues the load once the ad is done.
    void ShowFreeRideAd(std::function<void()> callback);
    /// Plays a rewarded video; `callback` pays the reward once it was watched.
    void ShowRewardedVideo(std::function<void()> callback);
    /// Preloads the rewarded video.
    void RequestCarreerr();
    void RequestBanner();
    void ShowBanner();
    void HideBanner();

    void Awake() override;
    void OnDestroy() override;
};
