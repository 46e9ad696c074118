/*
 * Runs one ad flow at a time for the game and reports its end through a stored callback. A Show
 * method connects to the networks, stores the callback with the kind of ad it waits for, and
 * starts that ad or a short delay. Network events and coroutines come back through Finish, Abandon
 * or InvokeCallback, where a flow kind or flow id keeps a late event from ending the wrong flow.
 * The timer, reset when an ad flow finishes, decides whether the next interstitial or network
 * video is due. Connect must succeed before the ad objects are used, as it creates them.
 */
#include "ads/AdManager.h"

#include "ads/AdPlacements.h"
#include "ads/AdSettings.h"
#include "platform/Log.h"
#include "platform/Singleton.h"
#include "platform/Time.h"
#include "platform/TypeRegistry.h"
#include "platform/ui/Toast.h"

namespace {
const bool registered = RegisterComponent<AdManager>("AdManager");

// Values already set on the component win over those from the settings file.
void FillEmpty(std::string& field, const std::string& value) {
    if (field.empty()) field = value;
}
}  // namespace

bool AdManager::IsAdAvailable() { return instance && AdServices::Installed() && AdSettings::Enabled(); }

void AdManager::SwitchAds(bool on) {
    AdSettings::SetEnabled(on);
    // The run override outranks the stored choice in AdSettings::Enabled, so it is cleared for the
    // new choice to take effect at once. Both steps also work when no ad manager exists.
    AdSettings::SetRunOverride(std::nullopt);
    Log(on ? "ads switched on" : "ads switched off");
    AdManager* ads = instance.get();
    if (!ads) return;
    if (!on) ads->HideBanner();
    // Sends what is possible now rather than the switch itself: turning ads on without installed
    // networks still reports false.
    ads->onSwitched.Invoke(IsAdAvailable());
}

void AdManager::Awake() {
    if (!ClaimSingleton(instance, this)) return;
    const AdSettings settings = AdSettings::Current();
    FillEmpty(freeRide, settings.freeRide);
    FillEmpty(carrerr, settings.carrerr);
    FillEmpty(banner, settings.banner);
    FillEmpty(gameId, settings.gameId);
}

void AdManager::Start() { Connect(); }

// Set up on the first run with ads available (networks may be installed later, by a test or
// when the player switches ads on).
bool AdManager::Connect() {
    if (!IsAdAvailable()) return false;
    // Nothing to do while the installed networks are the same objects. If either was replaced, the
    // listener leaves the old video network and everything is built again on the new pair.
    if (connected_ && display_ == AdServices::Display() && video_ == AdServices::Video()) return true;
    if (video_) video_->RemoveListener(this);
    display_ = AdServices::Display();
    video_ = AdServices::Video();
    video_->AddListener(this);
    video_->Initialize(gameId, false);
    CreateInterstitial();
    CreateRewarded();
    if (!bannerDestroyed_) CreateBannerView();
    connected_ = true;
    return true;
}

void AdManager::CreateInterstitial() {
    interstitial = display_->CreateInterstitial(freeRide);
    // The callbacks hold this Ref and test it first, so an event arriving after the component is
    // gone does nothing.
    Ref<AdManager> self(this);
    AdCallbacks& on = interstitial->callbacks;
    on.onFailedToLoad = [self](const std::string& error) {
        if (!self) return;
        Log("interstitial failed to load: " + error);
        // Flow::None matches no waiting flow, so this restarts the limit without running a
        // callback.
        self->Finish(Flow::None);
    };
    on.onClosed = [self] {
        if (self) self->Finish(Flow::None);
    };
    on.onLeavingApplication = on.onClosed;
}

void AdManager::CreateRewarded() {
    rewardedAd = display_->CreateRewarded(carrerr);
    Ref<AdManager> self(this);
    AdCallbacks& on = rewardedAd->callbacks;
    on.onFailedToLoad = [self](const std::string& error) {
        if (!self) return;
        Log("rewarded video failed to load: " + error);
        // Pays only while a rewarded flow is waiting; a failure that arrives during another flow
        // is just logged.
        if (self->flow_ == Flow::Rewarded) self->Fallback("no rewarded video");
    };
    on.onFailedToShow = [self](const std::string& error) {
        if (!self) return;
        Log("rewarded video failed to show: " + error);
        if (self->flow_ == Flow::Rewarded) self->Fallback("no rewarded video");
    };
    on.onUserEarnedReward = [self](const AdReward&) {
        if (self) self->Finish(Flow::Rewarded);
    };
    // After the reward the flow is over already; a close before it ends the flow unpaid.
    on.onClosed = [self] {
        if (self) self->Abandon(Flow::Rewarded, "rewarded video closed before its end: no reward");
    };
}

void AdManager::CreateBannerView() {
    bannerView = display_->CreateBanner(banner, AdSize::Banner(), AdPosition::Top);
    Ref<AdManager> self(this);
    AdCallbacks& on = bannerView->callbacks;
    on.onClosed = [self] {
        if (self) self->Finish(Flow::None);
    };
    on.onLeavingApplication = on.onClosed;
}

void AdManager::Update() {
    if (timer < limitTime) timer += Time::deltaTime();
}

void AdManager::OnDestroy() {
    // Only the owner of the singleton may clear it, or a removed duplicate would disconnect the
    // working one.
    if (instance.get() != this) return;  // a duplicate that removed itself
    Log("RewardedVideoAdTest was destroyed!");
    if (video_) video_->RemoveListener(this);
    instance = nullptr;
}

// Takes two presses when nothing was requested: the first stores its callback and requests the
// video, the second replaces that callback and shows it. Without ads the callback is dropped, not
// run, so no reward is paid.
void AdManager::ShowRewardedVideo(std::function<void()> callback) {
    Log("call add");
    if (!Connect()) {
        Log("no ads: nothing to watch, no reward");
        return;
    }
    Store(std::move(callback), Flow::Rewarded);
    if (isLoaded) {
        // Cleared before showing, so the press after this one requests a new video.
        isLoaded = false;
        rewardedAd->Show();
    } else {
        RequestCarreerr();  // this press only loads it
        Toast::Show("The video is loading: press again to watch it");
    }
}

void AdManager::RequestCarreerr() {
    if (isLoaded || !Connect()) return;
    isLoaded = true;
    rewardedAd->LoadAd(AdRequest{});
}

void AdManager::ShowFreeRideAd(std::function<void()> callback) {
    if (!Connect()) {
        if (callback) callback();  // no ads: the caller goes on at once
        return;
    }
    Store(std::move(callback), Flow::Interstitial);
    // With a limit of 60 and a timer of 20, no ad is due and the callback runs after half a
    // second. The timer starts at 0, so by default this also covers the first minute.
    if (timer < limitTime) {
        InvokeLater(flowId_);
        return;
    }
    StartCoroutine(InterstitialRoutine(flowId_));
}

// Gives the network half a second to load, then shows the ad or skips it; loading is never waited
// for any longer.
Task AdManager::InterstitialRoutine(int flowId) {
    video_->Load(AdPlacements::kInterstitial);
    co_await WaitForSecondsRealtime(kSkipDelay);
    if (video_->IsReady(AdPlacements::kInterstitial))
        video_->Show(AdPlacements::kInterstitial);
    else
        Log("interstitial not ready: skipped");
    // Another Show call during the wait raises flowId_. If this routine began as flow 3 and flow 4
    // is now stored, the callback of flow 4 is left alone.
    if (flowId == flowId_) Finish(Flow::Interstitial);  // the game goes on while the ad plays
}

void AdManager::ShowCarrerrAd(std::function<void()> callback) {
    if (!Connect()) {
        if (callback) callback();
        return;
    }
    Store(std::move(callback), Flow::NetworkVideo);
    if (timer < limitTime) {
        InvokeLater(flowId_);
        return;
    }
    video_->Show("");  // the default placement; its end ends the flow
}

void AdManager::InvokeLater(int flowId) { StartCoroutine(DelayedInvoke(flowId)); }

// Unscaled: the loading screen may ask from a paused race.
Task AdManager::DelayedInvoke(int flowId) {
    co_await WaitForSecondsRealtime(kSkipDelay);
    // A newer flow has its own ending, so an outdated delay must not run that flow's callback
    // early.
    if (flowId == flowId_) InvokeCallback();
}

void AdManager::RequestBanner() {
    if (bannerView && Connect()) bannerView->LoadAd(AdRequest{});
}

void AdManager::ShowBanner() {
    if (!Connect()) return;
    // Stops a routine that is still polling, so two never run together.
    if (c) StopCoroutine(c);
    c = StartCoroutine(BannerRoutine());
}

Task AdManager::BannerRoutine() {
    int counter = 0;
    if (bannerView) bannerView->Show();
    // Polls at most four times, 0.2 seconds apart, so the network banner is tried after about 0.8
    // seconds even if it never became ready.
    while (!video_->IsReady(AdPlacements::kBanner) && counter < kBannerTries) {
        RequestBanner();
        ++counter;
        co_await WaitForSecondsRealtime(kBannerWait);
    }
    if (!video_->IsBannerLoaded()) {
        video_->SetBannerPosition(AdPosition::TopCenter);
        video_->ShowBanner(AdPlacements::kBanner);
    }
    c = {};
}

void AdManager::HideBanner() {
    if (bannerView) {
        bannerView->Destroy();
        bannerView.reset();
        bannerDestroyed_ = true;  // never made again: later previews show the network's banner only
    }
    // The routine must stop as well, or it could bring the network banner up after this call.
    if (c) StopCoroutine(c);
    c = {};
    if (video_ && video_->IsBannerLoaded()) video_->HideBanner(true);
}

void AdManager::RequestFree() {
    if (interstitial && Connect()) interstitial->LoadAd(AdRequest{});
}

void AdManager::Callback() {
    RunCallback();
    timer = 0;
}

void AdManager::InvokeCallback() { RunCallback(); }

void AdManager::OnAdsReady(const std::string&) { Log("ads ready"); }

void AdManager::OnAdsDidError(const std::string& message) { Log("ad network error: " + message); }

void AdManager::OnAdsDidStart(const std::string&) {}

void AdManager::OnAdsDidFinish(const std::string& placementId, ShowResult result) {
    // Any placement other than the two named ones counts as the flow's own video, which covers the
    // default one that ShowCarrerrAd requests with an empty name.
    const bool ownVideo = placementId != AdPlacements::kInterstitial && placementId != AdPlacements::kBanner;
    if (ownVideo && flow_ == Flow::NetworkVideo) {
        Finish(Flow::NetworkVideo);  // finished, skipped or failed: the caller must not wait on
        return;
    }
    // Only restarts the limit; the interstitial's callback is run by InterstitialRoutine.
    if (result == ShowResult::Finished || placementId == AdPlacements::kInterstitial) Finish(Flow::None);
}

// A callback still waiting is replaced without being run. The new id makes delays and routines of
// the earlier flow outdated.
void AdManager::Store(std::function<void()> callback, Flow flow) {
    callback_ = std::move(callback);
    flow_ = flow;
    ++flowId_;
}

void AdManager::Finish(Flow flow) {
    // An event for a different flow leaves the callback waiting, but the limit restarts either
    // way.
    if (flow != Flow::None && flow == flow_) RunCallback();
    timer = 0;
}

void AdManager::Abandon(Flow flow, const std::string& why) {
    // Once the reward has been paid, flow and callback are already cleared, so the usual close
    // event only resets the timer.
    if (flow == flow_ && callback_) {
        Log(why);
        callback_ = nullptr;
        flow_ = Flow::None;
    }
    timer = 0;
}

void AdManager::RunCallback() {
    // Moved out and cleared before the call, because the callback may start a new flow: clearing
    // afterwards would erase what that flow had just stored.
    std::function<void()> run = std::move(callback_);
    callback_ = nullptr;
    flow_ = Flow::None;
    if (run) run();
}

void AdManager::Fallback(const std::string& why) {
    Log(why + ": the video network's default video plays instead");
    video_->Show("");
    // Finish clears the rewarded flow, so the end of the replacement video finds no such flow and
    // cannot pay again.
    Finish(Flow::Rewarded);  // paid at once, without waiting for that video
}
