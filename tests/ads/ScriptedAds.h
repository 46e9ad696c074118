/*
 * Display ads and a video network that record each request in one shared log and answer it later
 * through the event queue. A display ad takes its planned load and show answers when it is
 * created, turns a load into its loaded flag and the matching callback, and spends that flag when
 * it plays. The video network keeps a set of ready placements instead and tells its listeners
 * about loads, starts and finishes. One owner object ties both to the same log and installs them,
 * so a test sets the answers first, lets the game ask, runs frames and then reads the log.
 */
#pragma once
// Ad networks whose every answer a test sets beforehand, so each path of the ad manager can be
// driven: a rewarded video or interstitial that loads, fails to load, stays loading (not ready),
// fails to show, is closed early, leaves the application or completes; a video network whose
// placements finish, are skipped or fail, and whose banner is ready at once, late or never.
// Like a real network they answer on a later frame (AdEventQueue); `calls` lists what was asked.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/AdServices.h"

namespace scripted {

enum class LoadAnswer { Loads, Fails, NeverLoads };
enum class ShowAnswer { Completes, ClosesEarly, FailsToShow, LeavesApplication };

/// What was asked of the networks, in order ("rewarded load", "video show interstitial", ...).
struct CallLog {
    // Display entries begin with the ad's kind and video entries with "video". A test may clear
    // the list to count from that point on.
    std::vector<std::string> calls;
    // Compares whole entries, so "banner show" does not count the video network's "video banner
    // show banner".
    int Count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls) n += c == call;
        return n;
    }
};

/// A display-network ad of either kind (the banner view uses load, show and destroy only).
class ScriptedDisplayAd : public BannerView,
                          public InterstitialAd,
                          public RewardedAd,
                          public std::enable_shared_from_this<ScriptedDisplayAd> {
public:
    ScriptedDisplayAd(std::string kind, std::shared_ptr<CallLog> log, LoadAnswer load, ShowAnswer show)
        : load_(load), show_(show), kind_(std::move(kind)), log_(std::move(log)) {}
    // Each of the three bases has its own callbacks, so the kind picks the set the game filled in.
    // Any kind other than the first two counts as rewarded.
    AdCallbacks& on() {
        return kind_ == "banner"         ? BannerView::callbacks
               : kind_ == "interstitial" ? InterstitialAd::callbacks
                                         : RewardedAd::callbacks;
    }
    void LoadAd(const AdRequest&) override {
        Record("load");
        // The request is already in the log, but neither callback follows and the ad stays
        // unloaded.
        if (load_ == LoadAnswer::NeverLoads) return;
        Later([](ScriptedDisplayAd& ad) {
            // Set before the callback runs, so a handler that asks IsLoaded() sees the new state.
            // The answer is read when the event runs, so a change to load_ before then still
            // counts.
            ad.loaded_ = ad.load_ == LoadAnswer::Loads;
            if (ad.loaded_)
                Raise(ad.on().onLoaded);
            else
                Raise(ad.on().onFailedToLoad, std::string("no fill"));
        });
    }
    bool IsLoaded() const override { return loaded_; }
    void Show() override {
        Record("show");
        if (destroyed_) return;
        // A banner's show is only recorded; it has no opening, reward or closing events.
        if (kind_ == "banner") return;
        Later([](ScriptedDisplayAd& ad) { ad.Play(); });
    }
    void Hide() override { Record("hide"); }
    void Destroy() override {
        Record("destroy");
        destroyed_ = true;
    }
    bool destroyed() const { return destroyed_; }
    LoadAnswer load_;
    ShowAnswer show_;

private:
    // Callbacks the game left unset are skipped.
    template <class F, class... A>
    static void Raise(const F& fn, A... args) {
        if (fn) fn(args...);
    }
    void Record(const std::string& what) { log_->calls.push_back(kind_ + " " + what); }
    // shared_from_this() needs the ad to be owned by a shared_ptr, as the Create methods below
    // make it.
    void Later(std::function<void(ScriptedDisplayAd&)> fn) {
        AdEventQueue::PostTo(shared_from_this(), std::move(fn));
    }
    void Play() {
        // A failed show raises this one callback and no opening or closing. With FailsToShow the
        // ad stays loaded, so a later show reports "internal error" again and not "not ready".
        if (!loaded_ || show_ == ShowAnswer::FailsToShow) {
            Raise(on().onFailedToShow, std::string(loaded_ ? "internal error" : "not ready"));
            return;
        }
        // One load pays for one show: a second Show() without a new LoadAd() ends in "not ready".
        loaded_ = false;
        Raise(on().onOpening);
        switch (show_) {
            case ShowAnswer::Completes:
                // The reward comes before the close, and only for the rewarded kind; a completed
                // interstitial just opens and closes.
                if (kind_ == "rewarded") Raise(on().onUserEarnedReward, AdReward{"coins", 200});
                Raise(on().onClosed);
                break;
            case ShowAnswer::ClosesEarly:
                Raise(on().onClosed);
                break;
            case ShowAnswer::LeavesApplication:
                // No close follows the opening here, so the game has to cope without one.
                Raise(on().onLeavingApplication);
                break;
            case ShowAnswer::FailsToShow:
                break;
        }
    }
    std::string kind_;
    std::shared_ptr<CallLog> log_;
    bool loaded_ = false;
    bool destroyed_ = false;
};

class ScriptedDisplay : public DisplayAdNetwork {
public:
    explicit ScriptedDisplay(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
    // Copied into an ad when it is created; a later change reaches only the ads created after it.
    LoadAnswer rewardedLoad = LoadAnswer::Loads, interstitialLoad = LoadAnswer::Loads,
               bannerLoad = LoadAnswer::Loads;
    ShowAnswer rewardedShow = ShowAnswer::Completes, interstitialShow = ShowAnswer::Completes;
    // The latest ad of each kind, null until the first is created. Sharing ownership lets a test
    // ask destroyed() after the game has let go of its ad.
    std::shared_ptr<ScriptedDisplayAd> rewarded, interstitial, banner;
    std::vector<std::string> adUnits;

    std::shared_ptr<BannerView> CreateBanner(const std::string& id, AdSize, AdPosition) override {
        adUnits.push_back(id);
        // The show answer is never used for a banner, because Show() returns before playing.
        banner = std::make_shared<ScriptedDisplayAd>("banner", log_, bannerLoad, ShowAnswer::Completes);
        return banner;
    }
    std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& id) override {
        adUnits.push_back(id);
        interstitial =
            std::make_shared<ScriptedDisplayAd>("interstitial", log_, interstitialLoad, interstitialShow);
        return interstitial;
    }
    std::shared_ptr<RewardedAd> CreateRewarded(const std::string& id) override {
        adUnits.push_back(id);
        rewarded = std::make_shared<ScriptedDisplayAd>("rewarded", log_, rewardedLoad, rewardedShow);
        return rewarded;
    }

private:
    std::shared_ptr<CallLog> log_;
};

enum class BannerReady { AtOnce, Late, Never };

class ScriptedVideo : public VideoAdNetwork, public std::enable_shared_from_this<ScriptedVideo> {
public:
    explicit ScriptedVideo(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
    ShowResult result = ShowResult::Finished;  // how every shown video ends
    // When false, a load of "interstitial" is logged but brings neither readiness nor an event.
    bool interstitialLoads = true;
    BannerReady bannerReady = BannerReady::AtOnce;
    int lateFrames = 30;  // frames until a late banner is ready
    std::string gameId;
    bool testMode = true;
    // The default placement is ready from the start. Showing takes nothing out of this set, so a
    // placement stays ready for further shows.
    std::set<std::string> ready{"video"};

    // Listeners are not owned; each must remove itself before it is destroyed.
    void AddListener(VideoAdListener* l) override { listeners_.push_back(l); }
    void RemoveListener(VideoAdListener* l) override { std::erase(listeners_, l); }
    int listenerCount() const { return int(listeners_.size()); }
    void Initialize(const std::string& id, bool test) override {
        gameId = id;
        testMode = test;
        Record("initialize " + id);
        // Banner readiness is never announced from here; only "video" gets OnAdsReady, so the game
        // has to poll IsReady("banner").
        if (bannerReady == BannerReady::AtOnce) ready.insert("banner");
        if (bannerReady == BannerReady::Late) ReadyLater("banner", lateFrames);
        Later([](ScriptedVideo& v) { v.Tell([](VideoAdListener* l) { l->OnAdsReady("video"); }); });
    }
    bool IsReady(const std::string& p) const override { return ready.count(p.empty() ? "video" : p) > 0; }
    void Load(const std::string& p) override {
        Record("load " + p);
        if (p == "interstitial" && !interstitialLoads) return;
        Later([p](ScriptedVideo& v) {
            v.ready.insert(p);
            v.Tell([&](VideoAdListener* l) { l->OnAdsReady(p); });
        });
    }
    void Show(const std::string& placement) override {
        const std::string p = placement.empty() ? "video" : placement;
        Record("show " + p);
        Later([p](ScriptedVideo& v) {
            // Readiness is judged when the event runs, not when Show() is called. A placement that
            // is not ready finishes as Failed without a start event.
            const ShowResult r = v.IsReady(p) ? v.result : ShowResult::Failed;
            if (r != ShowResult::Failed) v.Tell([&](VideoAdListener* l) { l->OnAdsDidStart(p); });
            v.Tell([&](VideoAdListener* l) { l->OnAdsDidFinish(p, r); });
        });
    }
    void SetBannerPosition(AdPosition pos) override { bannerPosition = pos; }
    void ShowBanner(const std::string& p) override {
        Record("banner show " + p);
        // Set whether or not the placement is ready; only a destroying hide clears it, so a plain
        // hide leaves IsBannerLoaded() true.
        bannerLoaded_ = true;
    }
    void HideBanner(bool destroy) override {
        Record(destroy ? "banner destroy" : "banner hide");
        if (destroy) bannerLoaded_ = false;
    }
    bool IsBannerLoaded() const override { return bannerLoaded_; }
    AdPosition bannerPosition = AdPosition::Bottom;

    /// A finish event for `placement` as the network would send it (stray or late events).
    void Finish(const std::string& placement, ShowResult r) {
        // Sent without a start event, a readiness check or a look at `result`.
        Later([placement, r](ScriptedVideo& v) {
            v.Tell([&](VideoAdListener* l) { l->OnAdsDidFinish(placement, r); });
        });
    }

    /// `placement` becomes ready `frames` frames from now.
    void ReadyLater(const std::string& placement, int frames) {
        // Each queued event counts down by one: 3 posts again with 2, then with 1, which inserts
        // the placement on the third event. Zero or less still takes one event.
        Later([placement, frames](ScriptedVideo& v) {
            if (frames <= 1)
                v.ready.insert(placement);
            else
                v.ReadyLater(placement, frames - 1);
        });
    }

private:
    void Record(const std::string& what) { log_->calls.push_back("video " + what); }
    void Later(std::function<void(ScriptedVideo&)> fn) {
        AdEventQueue::PostTo(shared_from_this(), std::move(fn));
    }
    template <class F>
    void Tell(F fn) {
        // The loop runs over a copy, so a listener may add or remove listeners from inside its
        // callback.
        auto copy = listeners_;
        for (VideoAdListener* l : copy) fn(l);
    }
    std::shared_ptr<CallLog> log_;
    std::vector<VideoAdListener*> listeners_;
    bool bannerLoaded_ = false;
};

/// Both networks, installed for the lifetime of this object.
struct ScriptedAds {
    // Must stay declared before the two networks, whose initialisers copy this pointer.
    std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
    std::shared_ptr<ScriptedDisplay> display = std::make_shared<ScriptedDisplay>(log);
    std::shared_ptr<ScriptedVideo> video = std::make_shared<ScriptedVideo>(log);
    ScriptedAds() { AdServices::Install(display, video); }
    ~ScriptedAds() { AdServices::Uninstall(); }
    // A copy's destructor would uninstall the networks while the first object still needs them.
    ScriptedAds(const ScriptedAds&) = delete;
    ScriptedAds& operator=(const ScriptedAds&) = delete;
};
}  // namespace scripted
