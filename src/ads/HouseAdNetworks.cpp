/*
 * Plays both ad networks with house ads: a display network that hands out ad objects, and a video
 * network addressed by placement id. Show opens a HouseAdScreen, whose callbacks lead back to the
 * ad or network that opened it. Events reach the game through AdEventQueue, so a caller finishes
 * its own work before it hears back. The flags that stop a second Show change at once, though, not
 * with the event. InstallHouseAds puts both networks in place at start-up, from the listener
 * registered at the end.
 */
#include "ads/HouseAdNetworks.h"

#include <type_traits>

#include "ads/AdPlacements.h"
#include "ads/AdSettings.h"
#include "ads/HouseAdScreen.h"
#include "platform/App.h"
#include "platform/Log.h"

namespace {
template <class F, class... A>
void Raise(const F& fn, A... args) {
    if (fn) fn(args...);
}

// The display network's interstitial and rewarded video: a full-screen house ad each time.
template <class Base>
class HouseScreenAd : public Base, public std::enable_shared_from_this<HouseScreenAd<Base>> {
public:
    // Settled at compile time by the base class: it decides the kind of screen and whether
    // completion pays a reward.
    static constexpr bool kRewarded = std::is_same_v<Base, RewardedAd>;
    explicit HouseScreenAd(float seconds) : seconds_(seconds) {}

    // loaded_ turns true with the event, not with the call, so after a first LoadAd IsLoaded stays
    // false until onLoaded is due.
    void LoadAd(const AdRequest&) override {
        Later([](HouseScreenAd& ad) {
            ad.loaded_ = true;
            Raise(ad.callbacks.onLoaded);
        });
    }
    bool IsLoaded() const override { return loaded_; }
    void Show() override {
        // One load buys one show: the next Show needs another LoadAd, and a Show while the screen
        // is up fails as well. Open can also return null, which ends in the same failure event.
        HouseAdScreen* screen = loaded_ && !showing_ && !destroyed_ ? Open() : nullptr;
        if (!screen) {
            Later([](HouseScreenAd& ad) {
                Raise(ad.callbacks.onFailedToShow, std::string("no ad is loaded"));
            });
            return;
        }
        loaded_ = false;
        showing_ = true;
        Later([](HouseScreenAd& ad) { Raise(ad.callbacks.onOpening); });
        // The screen gets only a weak pointer, so it does not keep alive an ad the game has let
        // go; the reward and close events are then dropped.
        std::weak_ptr<HouseScreenAd> weak = this->weak_from_this();
        screen->onCompleted = [weak] {
            if (auto ad = weak.lock(); ad && kRewarded)
                ad->Later([](HouseScreenAd& a) {
                    Raise(a.callbacks.onUserEarnedReward, AdReward{"video", 1});
                });
        };
        screen->onClosed = [weak](bool) {
            if (auto ad = weak.lock()) {
                // Cleared before onClosed is queued, so when the handler runs the ad no longer
                // counts as showing.
                ad->showing_ = false;
                ad->Later([](HouseScreenAd& a) { Raise(a.callbacks.onClosed); });
            }
        };
    }

protected:
    // shared_from_this throws std::bad_weak_ptr unless a shared_ptr owns the ad, so ads must be
    // made with std::make_shared.
    void Later(std::function<void(HouseScreenAd&)> fn) {
        AdEventQueue::PostTo(this->shared_from_this(), std::move(fn));
    }
    HouseAdScreen* Open() const {
        return HouseAdScreen::Open(kRewarded ? HouseAdScreen::Kind::Video : HouseAdScreen::Kind::Interstitial,
                                   seconds_);
    }
    float seconds_;
    bool loaded_ = false;
    bool showing_ = false;
    bool destroyed_ = false;
};

class HouseInterstitial final : public HouseScreenAd<InterstitialAd> {
public:
    using HouseScreenAd::HouseScreenAd;
    void Destroy() override {
        // A load still in the queue can set loaded_ again after this; destroyed_ is what keeps
        // Show from opening then.
        destroyed_ = true;
        loaded_ = false;
    }
};

using HouseRewarded = HouseScreenAd<RewardedAd>;

class HouseBannerView final : public BannerView, public std::enable_shared_from_this<HouseBannerView> {
public:
    void LoadAd(const AdRequest&) override {
        if (destroyed_) return;
        AdEventQueue::PostTo<HouseBannerView>(shared_from_this(), [](HouseBannerView& v) {
            // Checked again here because Destroy can come between the call and the event.
            if (!v.destroyed_) Raise(v.callbacks.onLoaded);
        });
    }
    void Show() override {
        if (destroyed_) return;
        // Made on the first Show and kept through Hide, so loading alone puts nothing on the
        // screen.
        if (!strip_) strip_ = HouseBanner::Create("display");
        if (strip_) strip_->Show();
    }
    void Hide() override {
        if (strip_) strip_->Hide();
    }
    void Destroy() override {
        destroyed_ = true;
        if (strip_) strip_->Remove();
        strip_ = nullptr;
    }

private:
    Ref<HouseBanner> strip_;
    bool destroyed_ = false;
};
}  // namespace

std::shared_ptr<BannerView> HouseDisplayNetwork::CreateBanner(const std::string&, AdSize, AdPosition) {
    return std::make_shared<HouseBannerView>();
}
std::shared_ptr<InterstitialAd> HouseDisplayNetwork::CreateInterstitial(const std::string&) {
    return std::make_shared<HouseInterstitial>(timing_.interstitialSeconds);
}
std::shared_ptr<RewardedAd> HouseDisplayNetwork::CreateRewarded(const std::string&) {
    return std::make_shared<HouseRewarded>(timing_.videoSeconds);
}

void HouseVideoNetwork::AddListener(VideoAdListener* listener) {
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void HouseVideoNetwork::RemoveListener(VideoAdListener* listener) { std::erase(listeners_, listener); }

// Readies the default and the banner placement; any other id needs Load before Show can open it.
// Further calls do nothing.
void HouseVideoNetwork::Initialize(const std::string&, bool) {
    if (initialized_) return;
    initialized_ = true;
    MarkReady(kDefaultPlacement);
    MarkReady(AdPlacements::kBanner);
}

bool HouseVideoNetwork::IsReady(const std::string& placementId) const {
    return ready_.count(placementId.empty() ? kDefaultPlacement : placementId) > 0;
}

void HouseVideoNetwork::Load(const std::string& placementId) { MarkReady(placementId); }

// The id enters ready_ inside the event, just before the listeners are told, so IsReady is already
// true for them in OnAdsReady.
void HouseVideoNetwork::MarkReady(const std::string& placementId) {
    AdEventQueue::PostTo<HouseVideoNetwork>(shared_from_this(), [placementId](HouseVideoNetwork& n) {
        n.ready_.insert(placementId);
        n.Tell([&](VideoAdListener* l) { l->OnAdsReady(placementId); });
    });
}

void HouseVideoNetwork::Show(const std::string& placementId) {
    const std::string id = placementId.empty() ? kDefaultPlacement : placementId;
    auto self = shared_from_this();
    const bool interstitial = id == AdPlacements::kInterstitial;
    HouseAdScreen* screen =
        IsReady(id) ? HouseAdScreen::Open(
                          interstitial ? HouseAdScreen::Kind::Interstitial : HouseAdScreen::Kind::Video,
                          interstitial ? timing_.interstitialSeconds : timing_.videoSeconds)
                    : nullptr;
    if (!screen) {
        AdEventQueue::PostTo<HouseVideoNetwork>(self, [id](HouseVideoNetwork& n) {
            n.Tell([&](VideoAdListener* l) { l->OnAdsDidFinish(id, ShowResult::Failed); });
        });
        return;
    }
    // Taken off at once, so a second Show of the same id fails until it is marked ready again.
    ready_.erase(id);
    AdEventQueue::PostTo<HouseVideoNetwork>(
        self, [id](HouseVideoNetwork& n) { n.Tell([&](VideoAdListener* l) { l->OnAdsDidStart(id); }); });
    std::weak_ptr<HouseVideoNetwork> weak = self;
    screen->onClosed = [weak, id](bool completed) {
        auto n = weak.lock();
        if (!n) return;
        const ShowResult r = completed ? ShowResult::Finished : ShowResult::Skipped;
        // Posted ahead of MarkReady's event, so the end of this ad is queued before the news of
        // the next one.
        AdEventQueue::PostTo<HouseVideoNetwork>(n, [id, r](HouseVideoNetwork& net) {
            net.Tell([&](VideoAdListener* l) { l->OnAdsDidFinish(id, r); });
        });
        n->MarkReady(id);  // a house ad is always at hand again
    };
}

void HouseVideoNetwork::ShowBanner(const std::string&) {
    if (!banner_) banner_ = HouseBanner::Create("video");
    if (banner_) banner_->Show();
}

// A hidden banner still counts as loaded and a destroyed one does not, since IsBannerLoaded only
// looks for the strip.
void HouseVideoNetwork::HideBanner(bool destroy) {
    if (!banner_) return;
    if (destroy) {
        banner_->Remove();
        banner_ = nullptr;
    } else {
        banner_->Hide();
    }
}

bool HouseVideoNetwork::IsBannerLoaded() const { return bool(banner_); }

// Switching off is tested first, so it removes the networks even without a window; a windowless
// run otherwise leaves whatever is installed.
void InstallHouseAds(bool windowed, bool switchedOff) {
    if (switchedOff) {
        AdServices::Uninstall();
        return;
    }
    if (!windowed) return;
    const AdSettings s = AdSettings::Current();
    const HouseAdTiming timing{s.videoSeconds, s.interstitialSeconds};
    AdServices::Install(std::make_shared<HouseDisplayNetwork>(timing),
                        std::make_shared<HouseVideoNetwork>(timing));
}

namespace {
const bool optionRegistered = [] {
    App::RegisterOption("--ads", true,
                        "on or off: house ads for this run (default: the ads setting; off when headless)");
    App::AddStartListener([](const AppOptions& o) {
        const std::string value = o.Get("--ads");
        if (value == "on")
            AdSettings::SetRunOverride(true);
        else if (value == "off")
            AdSettings::SetRunOverride(false);
        else if (!value.empty())
            Log("--ads " + value + ": expected on or off; the ads setting applies");
        // Only the command line counts here: with a stored preference of off, a windowed run still
        // gets the networks installed.
        InstallHouseAds(App::windowed(), value == "off");
    });
    return true;
}();
}  // namespace
