#pragma once
// The one component that talks to the ad networks (AdServices): rewarded videos that pay through
// a callback, an interstitial between scenes at most once a minute, and a banner while a track
// preview is open. Every flow ends by running its caller's callback (after the ad, after a
// failure, or after a short delay when no ad is due), and a stored callback runs at most once:
// only the ad that a flow waits for can end it, and a rewarded video pays only when its reward
// was earned. With ads off (no networks installed, the setting off, or `--ads off`) nothing is
// requested or shown and IsAdAvailable() is false.
#include <functional>
#include <memory>
#include <string>

#include "platform/AdServices.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/TypeRegistry.h"
#include "platform/ui/ValueEvent.h"

class AdManager : public Component, public VideoAdListener {
public:
    static inline Ref<AdManager> instance;

    float limitTime = 60;  // seconds after an ad before the next interstitial
    float timer = 0;       // seconds since the last ad flow finished; stops at limitTime
    std::string freeRide;  // ad-unit ids; from the content file when left empty
    std::string carrerr;
    std::string banner;
    std::string gameId;
    bool isLoaded = false;        // a rewarded video was requested and not shown since
    ValueEvent<bool> onSwitched;  // ads were switched on or off: whether they can be shown now

    static constexpr float kSkipDelay = 0.5f;   // seconds before a flow with no ad goes on
    static constexpr float kBannerWait = 0.2f;  // seconds between checks for the network banner
    static constexpr int kBannerTries = 4;

    /// Ads can be shown: an ad manager runs, networks are installed and ads are switched on.
    static bool IsAdAvailable();
    /// The player's choice from the settings: stored for good, and it outranks this run's
    /// `--ads`. Off takes the banners down at once; the ad manager's `onSwitched` tells the rest.
    static void SwitchAds(bool on);

    /// Rewarded flow: shows the rewarded video when one was requested, else requests one;
    /// `callback` pays the reward once it was earned.
    void ShowRewardedVideo(std::function<void()> callback);
    /// Requests the rewarded video unless a request is pending.
    void RequestCarreerr();
    /// Interstitial flow of the loading screen; `callback` continues loading.
    void ShowFreeRideAd(std::function<void()> callback);
    /// The video network's default video; `callback` runs when that video ends in any way.
    void ShowCarrerrAd(std::function<void()> callback);
    void RequestBanner();
    void ShowBanner();
    void HideBanner();
    /// Loads the display network's interstitial; no flow shows it.
    void RequestFree();
    /// Finishes the current flow: runs its callback, and the interstitial limit starts again.
    void Callback();
    /// Runs the current flow's callback, leaving the limit alone.
    void InvokeCallback();

    /// A callback is waiting for the current flow to end.
    bool HasCallback() const { return bool(callback_); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void OnAdsReady(const std::string& placementId) override;
    void OnAdsDidError(const std::string& message) override;
    void OnAdsDidStart(const std::string& placementId) override;
    void OnAdsDidFinish(const std::string& placementId, ShowResult result) override;

    static constexpr auto fields() {
        return std::tuple{field("limitTime", &AdManager::limitTime), field("timer", &AdManager::timer),
                          field("freeRide", &AdManager::freeRide),   field("carrerr", &AdManager::carrerr),
                          field("banner", &AdManager::banner),       field("gameId", &AdManager::gameId)};
    }
    static constexpr auto methods() {
        return std::tuple{method("RequestFree", &AdManager::RequestFree),
                          method("Callback", &AdManager::Callback),
                          method("InvokeCallback", &AdManager::InvokeCallback)};
    }

private:
    // Which ad the stored callback waits for.
    enum class Flow { None, Rewarded, Interstitial, NetworkVideo };

    bool Connect();
    void CreateInterstitial();
    void CreateRewarded();
    void CreateBannerView();
    void Store(std::function<void()> callback, Flow flow);
    /// Ends the flow `flow` (its callback runs once) and restarts the interstitial limit.
    void Finish(Flow flow);
    /// Ends the flow `flow` without running its callback.
    void Abandon(Flow flow, const std::string& why);
    void RunCallback();
    void Fallback(const std::string& why);
    void InvokeLater(int flowId);
    Task DelayedInvoke(int flowId);
    Task InterstitialRoutine(int flowId);
    Task BannerRoutine();

    std::function<void()> callback_;
    Flow flow_ = Flow::None;
    int flowId_ = 0;
    bool connected_ = false;
    bool bannerDestroyed_ = false;  // the display network's banner view is gone for good
    std::shared_ptr<DisplayAdNetwork> display_;
    std::shared_ptr<VideoAdNetwork> video_;
    std::shared_ptr<InterstitialAd> interstitial;
    std::shared_ptr<RewardedAd> rewardedAd;
    std::shared_ptr<BannerView> bannerView;
    Coroutine c;  // the banner routine
};
