#pragma once
// The desktop's ad networks: house ads presenting the game's own tracks and bikes. The display
// network's interstitial and rewarded video and the video network's placements are full-screen
// HouseAdScreens; both networks' banners are HouseBanner strips at the top. Loads always fill
// (a house ad is always at hand) and every event comes on a later frame, as a real network's do.
#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ads/HouseBanner.h"
#include "platform/AdServices.h"

/// How long the house ads run, in unscaled seconds.
struct HouseAdTiming {
    float videoSeconds = 5;
    float interstitialSeconds = 4;
};

class HouseDisplayNetwork : public DisplayAdNetwork {
public:
    explicit HouseDisplayNetwork(HouseAdTiming timing = {}) : timing_(timing) {}
    std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size,
                                             AdPosition position) override;
    std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) override;
    std::shared_ptr<RewardedAd> CreateRewarded(const std::string& adUnitId) override;

private:
    HouseAdTiming timing_;
};

class HouseVideoNetwork : public VideoAdNetwork, public std::enable_shared_from_this<HouseVideoNetwork> {
public:
    static constexpr const char* kDefaultPlacement = "video";
    explicit HouseVideoNetwork(HouseAdTiming timing = {}) : timing_(timing) {}

    void AddListener(VideoAdListener* listener) override;
    void RemoveListener(VideoAdListener* listener) override;
    void Initialize(const std::string& gameId, bool testMode) override;
    bool IsReady(const std::string& placementId) const override;
    void Load(const std::string& placementId) override;
    void Show(const std::string& placementId) override;
    void SetBannerPosition(AdPosition position) override { bannerPosition_ = position; }
    void ShowBanner(const std::string& placementId) override;
    void HideBanner(bool destroy) override;
    bool IsBannerLoaded() const override;

private:
    void MarkReady(const std::string& placementId);
    template <class F>
    void Tell(F fn) {
        auto copy = listeners_;
        for (VideoAdListener* l : copy)
            if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) fn(l);
    }
    HouseAdTiming timing_;
    std::vector<VideoAdListener*> listeners_;
    std::set<std::string> ready_;
    bool initialized_ = false;
    AdPosition bannerPosition_ = AdPosition::TopCenter;
    Ref<HouseBanner> banner_;
};

/// Installs the house networks when this run is in a window, and none with `--ads off`; a run
/// without a window installs nothing (headless runs show no ads).
void InstallHouseAds(bool windowed, bool switchedOff);
