// The ad manager over scripted networks: every flow, its timer and fallbacks, and the faults it
// must not have (a callback run twice, a reward for an early close, a flow that never ends, a
// destroyed banner view asked to show).
#include <gtest/gtest.h>

#include "ads/AdManager.h"
#include "ads/AdSettings.h"
#include "ads/ScriptedAds.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "state/StateTestFixture.h"
#include "state/StaticData.h"

namespace {
using scripted::LoadAnswer;
using scripted::ShowAnswer;

class AdManagerTest : public StateTest {
protected:
    static constexpr float kFrame = 1 / 60.0f;
    void SetUp() override {
        StateTest::SetUp();
        StaticData::Instance();  // brings the ad manager, as at start-up
        ads = AdManager::instance.get();
        ASSERT_NE(ads, nullptr);
        Run(kFrame);  // its first run connects to the networks
    }
    void TearDown() override {
        AdSettings::SetRunOverride(std::nullopt);
        StateTest::TearDown();
    }
    void Run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += kFrame) engine->Frame(kFrame);
    }
    /// Ready for an interstitial: a minute has passed since the last ad.
    void PastTheLimit() { ads->timer = ads->limitTime; }
    std::function<void()> Pay() {
        return [this] { ++paid; };
    }
    int Calls(const std::string& call) const { return net.log->Count(call); }

    scripted::ScriptedAds net;  // installed before the world exists
    AdManager* ads = nullptr;
    int paid = 0;
};

TEST_F(AdManagerTest, FirstRunSetsUpBothNetworksWithTheAccountsOfTheContentFile) {
    const AdSettings accounts = AdSettings::Current();
    EXPECT_TRUE(AdManager::IsAdAvailable());
    EXPECT_EQ(net.display->adUnits,
              (std::vector<std::string>{accounts.freeRide, accounts.carrerr, accounts.banner}));
    EXPECT_EQ(net.video->gameId, accounts.gameId);
    EXPECT_FALSE(net.video->testMode);
    EXPECT_EQ(net.video->listenerCount(), 1);
    EXPECT_TRUE(AdSettings::IsAdUnitId(accounts.freeRide));
    EXPECT_TRUE(AdSettings::IsGameId(accounts.gameId));
    LogCapture log;
    Run(kFrame);
    EXPECT_TRUE(log.Contains("ads ready"));  // the network's ready event, a frame after the set-up
}

TEST_F(AdManagerTest, IdsOfTheWrongFormAreRecognised) {
    struct Case {
        std::string id;
        bool adUnit;
        bool game;
    } cases[] = {{"pub-1/0123456789", true, false}, {"pub-1/012345678", false, false},
                 {"/0123456789", false, false},     {"pub-1/01234567890", false, false},
                 {"1234567", false, true},          {"123456", false, false},
                 {"12345a7", false, false},         {"", false, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(AdSettings::IsAdUnitId(c.id), c.adUnit) << c.id;
        EXPECT_EQ(AdSettings::IsGameId(c.id), c.game) << c.id;
    }
}

TEST_F(AdManagerTest, NoInterstitialInTheFirstMinuteAndNoneWithinAMinuteOfTheLast) {
    ads->ShowFreeRideAd(Pay());  // the game has just started
    Run(0.45f);
    EXPECT_EQ(paid, 0);  // the loader waits half a second...
    Run(0.1f);
    EXPECT_EQ(paid, 1);  // ...and goes on without an ad
    EXPECT_EQ(Calls("video show interstitial"), 0);

    PastTheLimit();
    ads->ShowFreeRideAd(Pay());
    Run(0.6f);
    EXPECT_EQ(Calls("video load interstitial"), 1);
    EXPECT_EQ(Calls("video show interstitial"), 1);
    EXPECT_EQ(paid, 2);           // the game goes on while the ad plays
    EXPECT_LT(ads->timer, 1.0f);  // the limit starts again

    Run(20);
    const float before = ads->timer;
    ads->ShowFreeRideAd(Pay());  // 20 s later: too soon
    Run(0.6f);
    EXPECT_EQ(Calls("video show interstitial"), 1);
    EXPECT_EQ(paid, 3);
    EXPECT_GT(ads->timer, before);  // the skip does not restart the limit
}

TEST_F(AdManagerTest, AnInterstitialTheNetworkHasNotReadyIsSkippedAndTheLoadGoesOn) {
    net.video->interstitialLoads = false;
    PastTheLimit();
    LogCapture log;
    ads->ShowFreeRideAd(Pay());
    Run(0.6f);
    EXPECT_EQ(Calls("video show interstitial"), 0);
    EXPECT_EQ(paid, 1);
    EXPECT_TRUE(log.Contains("interstitial not ready"));
}

TEST_F(AdManagerTest, TheFirstRewardedRequestOnlyLoadsAndTheSecondShowsAndPaysOnce) {
    LogCapture log;
    ads->ShowRewardedVideo(Pay());
    Run(0.5f);
    EXPECT_TRUE(log.Contains("call add"));
    EXPECT_EQ(Calls("rewarded load"), 1);
    EXPECT_EQ(Calls("rewarded show"), 0);
    EXPECT_EQ(paid, 0);
    EXPECT_TRUE(ads->isLoaded);

    ads->ShowRewardedVideo(Pay());
    EXPECT_FALSE(ads->isLoaded);
    EXPECT_EQ(Calls("rewarded show"), 1);
    EXPECT_EQ(paid, 0);  // events come on a later frame, never inside the call
    Run(0.5f);
    EXPECT_EQ(paid, 1);  // reward and close both came: one payment
    EXPECT_FALSE(ads->HasCallback());
}

// What each ending of a shown rewarded video pays, and what a stray later event adds (nothing).
TEST_F(AdManagerTest, ARewardedViewPaysOnceWhenEarnedOrReplacedAndNeverForAnEarlyClose) {
    struct Case {
        const char* what;
        LoadAnswer load;
        ShowAnswer show;
        int paid;
        int fallbackVideos;
    } cases[] = {
        {"completed", LoadAnswer::Loads, ShowAnswer::Completes, 1, 0},
        {"closed early", LoadAnswer::Loads, ShowAnswer::ClosesEarly, 0, 0},
        {"failed to show", LoadAnswer::Loads, ShowAnswer::FailsToShow, 1, 1},
        {"failed to load", LoadAnswer::Fails, ShowAnswer::Completes, 1, 1},
        {"still loading when shown", LoadAnswer::NeverLoads, ShowAnswer::Completes, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        paid = 0;
        net.log->calls.clear();
        net.display->rewarded->load_ = c.load;
        net.display->rewarded->show_ = c.show;
        ads->isLoaded = false;
        ads->RequestCarreerr();
        Run(0.2f);
        ads->ShowRewardedVideo(Pay());
        Run(0.2f);
        EXPECT_EQ(paid, c.paid);
        EXPECT_EQ(Calls("video show video"), c.fallbackVideos);
        // Stray ends: the fallback video finishing, a failed preload, a banner closed.
        net.video->Finish("video", ShowResult::Finished);
        net.display->interstitialLoad = LoadAnswer::Fails;
        net.display->interstitial->load_ = LoadAnswer::Fails;
        ads->RequestFree();
        if (net.display->banner->on().onClosed) net.display->banner->on().onClosed();
        Run(0.5f);
        EXPECT_EQ(paid, c.paid);
    }
}

TEST_F(AdManagerTest, TheNetworkVideoFlowEndsOnAnyEndOfItsVideo) {
    for (ShowResult r : {ShowResult::Finished, ShowResult::Skipped, ShowResult::Failed}) {
        SCOPED_TRACE(int(r));
        paid = 0;
        net.video->result = r;
        PastTheLimit();
        ads->ShowCarrerrAd(Pay());
        Run(0.2f);
        EXPECT_EQ(paid, 1);
        net.video->Finish("video", r);  // a second report of the same video
        Run(0.2f);
        EXPECT_EQ(paid, 1);
    }
    ads->ShowCarrerrAd(Pay());  // within the minute: no video, half a second's wait
    Run(0.45f);
    EXPECT_EQ(paid, 1);
    Run(0.1f);
    EXPECT_EQ(paid, 2);
    EXPECT_EQ(Calls("video show video"), 3);
}

TEST_F(AdManagerTest, ABannerAlreadyOnScreenIsNotShownAgain) {
    ads->RequestBanner();
    ads->ShowBanner();
    Run(0.1f);
    EXPECT_EQ(Calls("banner show"), 1);
    EXPECT_EQ(Calls("video banner show banner"), 1);
    EXPECT_EQ(net.video->bannerPosition, AdPosition::TopCenter);
    ads->ShowBanner();  // the network's banner is still there
    Run(0.1f);
    EXPECT_EQ(Calls("banner show"), 2);
    EXPECT_EQ(Calls("video banner show banner"), 1);
}

TEST_F(AdManagerTest, TheNetworkBannerWaitsUpToFourTriesWhenLateAndComesAfterThemWhenNever) {
    for (auto ready : {scripted::BannerReady::Late, scripted::BannerReady::Never}) {
        SCOPED_TRACE(int(ready));
        net.video->ready.erase("banner");
        if (ready == scripted::BannerReady::Late) net.video->ReadyLater("banner", 20);  // a third of a second
        net.log->calls.clear();
        ads->ShowBanner();
        Run(0.3f);
        EXPECT_EQ(Calls("video banner show banner"), 0);  // still waiting for it
        Run(0.3f);
        EXPECT_EQ(Calls("video banner show banner"), ready == scripted::BannerReady::Late ? 1 : 0);
        Run(0.5f);  // never ready: shown after the fourth try, 0.8 s in
        EXPECT_EQ(Calls("video banner show banner"), 1);
        if (ready == scripted::BannerReady::Late) {
            EXPECT_EQ(Calls("banner load"), 2);  // a request per try
        }
        ads->HideBanner();
        Run(0.1f);
    }
}

TEST_F(AdManagerTest, AfterAHideTheDestroyedBannerViewIsNeverAskedAgain) {
    for (int preview = 0; preview < 2; ++preview) {
        SCOPED_TRACE(preview);
        net.log->calls.clear();
        ads->RequestBanner();
        Run(0.1f);
        ads->ShowBanner();
        Run(1.0f);
        EXPECT_EQ(Calls("video banner show banner"), 1);  // each preview shows the network's banner
        ads->HideBanner();
        EXPECT_EQ(Calls("video banner destroy"), 1);
        EXPECT_FALSE(net.video->IsBannerLoaded());
    }
    EXPECT_TRUE(net.display->banner->destroyed());
    EXPECT_EQ(Calls("banner load"), 0);  // the second preview left the gone view alone
    EXPECT_EQ(Calls("banner show"), 0);
}

TEST_F(AdManagerTest, SceneEventsFinishTheFlowOnceAndTheTimerOnlyThroughCallback) {
    ads->ShowRewardedVideo(Pay());
    Run(2);
    const float before = ads->timer;
    ads->InvokeCallback();
    EXPECT_EQ(paid, 1);
    EXPECT_GE(ads->timer, before);
    ads->Callback();  // nothing stored any more
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(ads->timer, 0);
}

TEST_F(AdManagerTest, WithAdsOffNothingIsRequestedShownOrPaidAndTheLoaderGoesOnAtOnce) {
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way == 0 ? "the setting" : "--ads off");
        if (way == 0)
            AdSettings::SetEnabled(false);
        else
            AdSettings::SetRunOverride(false);
        net.log->calls.clear();
        EXPECT_FALSE(AdManager::IsAdAvailable());
        ads->RequestCarreerr();
        ads->ShowRewardedVideo(Pay());
        ads->ShowRewardedVideo(Pay());
        ads->RequestBanner();
        ads->ShowBanner();
        ads->RequestFree();
        PastTheLimit();
        ads->ShowFreeRideAd(Pay());
        EXPECT_EQ(paid, 1);  // at once, no half-second wait
        Run(1);
        EXPECT_EQ(paid, 1);
        EXPECT_TRUE(net.log->calls.empty()) << net.log->calls.front();
        paid = 0;
        AdSettings::SetEnabled(true);
        AdSettings::SetRunOverride(std::nullopt);
    }
    EXPECT_TRUE(AdManager::IsAdAvailable());
}

TEST_F(AdManagerTest, WithoutNetworksThereAreNoAds) {
    AdServices::Uninstall();
    EXPECT_FALSE(AdManager::IsAdAvailable());
    ads->ShowRewardedVideo(Pay());
    Run(1);
    EXPECT_EQ(paid, 0);
}

TEST_F(AdManagerTest, DestroyedItSaysSoAndLeavesTheNetwork) {
    LogCapture log;
    Destroy(ads->gameObject());
    Run(kFrame);
    EXPECT_TRUE(log.Contains("RewardedVideoAdTest was destroyed!"));
    EXPECT_EQ(net.video->listenerCount(), 0);
    EXPECT_FALSE(AdManager::IsAdAvailable());
}
}  // namespace
