#pragma once
// Ad networks behind two small contracts that an adapter for a real network can fulfil:
//   - a display network: a banner view, an interstitial and a rewarded video, each by ad-unit id,
//     each reporting through its own AdCallbacks;
//   - a video network: video and banner placements by name, reporting to its listeners.
// Whatever a network does internally, its events reach the game on the main thread and on a
// later frame than the call that caused them (AdEventQueue), so a request and a completed load
// never look alike. An event whose ad object has gone is dropped.
#include <functional>
#include <memory>
#include <string>

#include "platform/Engine.h"
#include "platform/ListenerList.h"

enum class AdPosition { Top = 0, Bottom = 1, TopCenter = 2, BottomCenter = 3 };

struct AdSize {
    int width = 320, height = 50;  // density-independent pixels
    static AdSize Banner() { return {}; }
};

/// What a load asks for; the default request asks for nothing in particular.
struct AdRequest {};

struct AdReward {
    std::string type;
    double amount = 0;
};

/// The events of one display-network ad object. Unset ones are not raised.
struct AdCallbacks {
    std::function<void()> onLoaded;
    std::function<void(const std::string& error)> onFailedToLoad;
    std::function<void()> onOpening;
    std::function<void(const std::string& error)> onFailedToShow;
    std::function<void(const AdReward&)> onUserEarnedReward;
    std::function<void()> onClosed;
    std::function<void()> onLeavingApplication;
};

class BannerView {
public:
    virtual ~BannerView() = default;
    AdCallbacks callbacks;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    /// Takes the banner off the screen for good; the view does nothing afterwards.
    virtual void Destroy() = 0;
};

class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    AdCallbacks callbacks;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;
};

class RewardedAd {
public:
    virtual ~RewardedAd() = default;
    AdCallbacks callbacks;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    /// Shows the loaded video; one that is still loading or failed raises onFailedToShow.
    virtual void Show() = 0;
};

class DisplayAdNetwork {
public:
    virtual ~DisplayAdNetwork() = default;
    virtual std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size,
                                                     AdPosition position) = 0;
    virtual std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) = 0;
    virtual std::shared_ptr<RewardedAd> CreateRewarded(const std::string& adUnitId) = 0;
};

enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

/// Told about every placement of a video network.
class VideoAdListener {
public:
    virtual ~VideoAdListener() = default;
    virtual void OnAdsReady(const std::string& placementId) = 0;
    virtual void OnAdsDidError(const std::string& message) = 0;
    virtual void OnAdsDidStart(const std::string& placementId) = 0;
    virtual void OnAdsDidFinish(const std::string& placementId, ShowResult result) = 0;
};

class VideoAdNetwork {
public:
    virtual ~VideoAdNetwork() = default;
    virtual void AddListener(VideoAdListener* listener) = 0;
    virtual void RemoveListener(VideoAdListener* listener) = 0;
    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool IsReady(const std::string& placementId) const = 0;
    virtual void Load(const std::string& placementId) = 0;
    /// Shows a video placement; an empty id shows the network's default placement.
    virtual void Show(const std::string& placementId) = 0;
    virtual void SetBannerPosition(AdPosition position) = 0;
    virtual void ShowBanner(const std::string& placementId) = 0;
    /// Hides the banner; `destroy` also unloads it.
    virtual void HideBanner(bool destroy) = 0;
    virtual bool IsBannerLoaded() const = 0;
};

/// The networks the game shows ads from. None are installed until the game (or a test) installs
/// them; without both there are no ads.
struct AdServices {
    static const std::shared_ptr<DisplayAdNetwork>& Display();
    static const std::shared_ptr<VideoAdNetwork>& Video();
    static bool Installed() { return Display() && Video(); }
    static void Install(std::shared_ptr<DisplayAdNetwork> display, std::shared_ptr<VideoAdNetwork> video);
    static void Uninstall();
};

/// Hands ad events to the game on a later frame, after the components' Update.
class AdEventQueue : public EngineSubsystem {
public:
    /// Queues `event` in the current world (dropped without one).
    static void Post(std::function<void()> event);
    /// Queues a call of `fn` on `target`, skipped when the target has gone by then.
    template <class T>
    static void PostTo(const std::shared_ptr<T>& target, std::function<void(T&)> fn) {
        Post([weak = std::weak_ptr<T>(target), fn = std::move(fn)] {
            if (auto live = weak.lock()) fn(*live);
        });
    }
    /// Events waiting now (tests).
    static int Pending();

    void Update() override;
    void Shutdown() override { queue_.clear(); }

private:
    struct Queued {
        int frame;
        std::function<void()> event;
    };
    std::vector<Queued> queue_;
};
