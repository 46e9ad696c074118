// The house ads in the real scenes: the loader's interstitial covering a scene load and
// surviving it above the loading screen, the menu's free-money video paying once, the banner
// column, and a run with `--ads off`.
#include <gtest/gtest.h>

#include "ads/AdManager.h"
#include "ads/AdSettings.h"
#include "ads/FreeMoney.h"
#include "ads/HouseAdLayer.h"
#include "ads/HouseAdNetworks.h"
#include "ads/HouseAdScreen.h"
#include "ads/HouseBanner.h"
#include "frontend/FrontendFixture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "state/StaticData.h"

namespace {
class HouseAds : public FrontendTest {
protected:
    void SetUp() override {
        InstallHouseAds(true, false);  // as a run in a window does
        StartGame();
        ads = AdManager::instance.get();
        ASSERT_NE(ads, nullptr);
        ASSERT_TRUE(AdManager::IsAdAvailable());
    }
    void TearDown() override {
        AdServices::Uninstall();
        AdSettings::SetRunOverride(std::nullopt);
    }
    void Seconds(float s) { Frames(int(s * 60 + 0.5f)); }
    void ToMenu() {
        LoadingManager::instance->LoadScene("MainMenu", false, false, false);
        ASSERT_TRUE(WaitForScene("MainMenu"));
    }
    static HouseAdScreen* Screen(const std::string& name) {
        GameObject* go = Engine::Current()->FindByName(name);
        return go ? go->GetComponent<HouseAdScreen>() : nullptr;
    }
    /// Presses the free-money button until its video shows (the first press only loads when
    /// nothing was requested before).
    void WatchFreeMoney() {
        for (int press = 0; press < 2 && !Screen("HouseVideo"); ++press) {
            Click("FreeMoney");
            Frames(3);
        }
        ASSERT_NE(Screen("HouseVideo"), nullptr);
    }
    /// The reward panel, hidden or not.
    static GameObject* RewardPanel() {
        return Find("MainMenu")->transform()->Find("FreeMoneyPanel")->gameObject();
    }
    AdManager* ads = nullptr;
};

TEST_F(HouseAds, TheLoadersInterstitialCoversTheLoadDrawsAboveItAndOutlivesIt) {
    ads->timer = ads->limitTime;
    LoadingManager* loader = LoadingManager::instance.get();
    loader->LoadScene("Empty", false, true, false);
    ASSERT_TRUE(FramesUntil([] { return Screen("HouseInterstitial") != nullptr; }, 200));
    auto* loading = loader->spawnedLoading->GetComponent<Canvas>();
    ASSERT_NE(loading, nullptr);
    EXPECT_GT(HouseAdLayer::instance->GetComponent<Canvas>()->sortingOrder, loading->sortingOrder);

    ASSERT_TRUE(WaitForScene("Empty"));  // the game went on while the ad plays
    HouseAdScreen* ad = Screen("HouseInterstitial");
    ASSERT_NE(ad, nullptr);
    EXPECT_TRUE(ad->gameObject()->activeInHierarchy());
    PressKey(Key::Escape);  // not before its countdown
    EXPECT_NE(Screen("HouseInterstitial"), nullptr);
    EXPECT_FALSE(ad->closeButton->gameObject()->activeSelf());

    Seconds(4);
    EXPECT_TRUE(ad->closeButton->gameObject()->activeSelf());
    PressKey(Key::Return);  // the close control holds the selection
    Frames(2);
    EXPECT_EQ(Screen("HouseInterstitial"), nullptr);
    EXPECT_LT(ads->timer, 0.5f);  // the ad's end starts the minute again
}

TEST_F(HouseAds, TheFreeMoneyVideoPaysTwoHundredOnceAndSpendsTheButton) {
    ToMenu();
    GameObject* button = Find("FreeMoney");
    ASSERT_TRUE(button->activeInHierarchy());
    const int money = StaticData::Money();
    WatchFreeMoney();
    HouseAdScreen* video = Screen("HouseVideo");
    Seconds(3);
    EXPECT_EQ(StaticData::Money(), money);
    EXPECT_EQ(video->countdownText->text, "Reward in 2");
    EXPECT_GT(video->progressFill->fillAmount, 0.55f);
    Seconds(2.5f);
    EXPECT_TRUE(video->completed);
    EXPECT_EQ(StaticData::Money(), money + FreeMoney::kReward);
    EXPECT_TRUE(RewardPanel()->activeSelf());
    EXPECT_FALSE(button->GetComponent<Button>()->interactable);

    Click(video->closeButton->gameObject());  // the close event after the reward pays nothing
    Seconds(1);
    EXPECT_EQ(Screen("HouseVideo"), nullptr);
    EXPECT_EQ(StaticData::Money(), money + FreeMoney::kReward);
    Click("FreeMoney");  // spent
    Seconds(1);
    EXPECT_EQ(Screen("HouseVideo"), nullptr);
    PressKey(Key::Escape);  // the reward panel closes first
    EXPECT_FALSE(RewardPanel()->activeSelf());
}

TEST_F(HouseAds, AVideoClosedBeforeItsEndPaysNothing) {
    ToMenu();
    const int money = StaticData::Money();
    WatchFreeMoney();
    Seconds(2);
    PressKey(Key::Escape);
    Seconds(6);
    EXPECT_EQ(Screen("HouseVideo"), nullptr);
    EXPECT_EQ(StaticData::Money(), money);
    EXPECT_FALSE(RewardPanel()->activeSelf());
    EXPECT_TRUE(Find("FreeMoney")->GetComponent<Button>()->interactable);
}

TEST_F(HouseAds, TwoBannersStackAtTheTopWithoutCoveringEachOther) {
    ads->RequestBanner();
    ads->ShowBanner();
    Seconds(1);
    std::vector<HouseBanner*> banners = Engine::Current()->FindObjectsOfType<HouseBanner>();
    ASSERT_EQ(banners.size(), 2u);  // the display network's and the video network's
    auto a = banners[0]->GetComponent<RectTransform>()->GetWorldCorners();
    auto b = banners[1]->GetComponent<RectTransform>()->GetWorldCorners();
    EXPECT_NEAR(std::max(a[1].y, b[1].y), float(Screen::height()), 1);  // the first at the top edge
    EXPECT_NEAR(std::min(a[0].y, b[0].y) + (a[1].y - a[0].y) + (b[1].y - b[0].y), float(Screen::height()), 1);
    ads->HideBanner();
    Frames(2);
    EXPECT_TRUE(Engine::Current()->FindObjectsOfType<HouseBanner>().empty());
}

class HouseAdsSwitchedOff : public FrontendTest {
protected:
    void TearDown() override {
        AdServices::Uninstall();
        AdSettings::SetRunOverride(std::nullopt);
    }
};

TEST_F(HouseAdsSwitchedOff, WithAdsOffTheLoaderDoesNotWaitAndTheMenuOffersNoAds) {
    InstallHouseAds(true, false);
    AppOptions off;
    off.values["--ads"] = "off";
    ASSERT_TRUE(App::LoadStartScene(off));
    Frame();
    EXPECT_FALSE(AdManager::IsAdAvailable());
    AdManager::instance->timer = 100;
    LoadingManager* loader = LoadingManager::instance.get();
    loader->LoadScene("MainMenu", false, true, false);
    EXPECT_FALSE(loader->showAd);
    ASSERT_TRUE(WaitForScene("MainMenu"));
    EXPECT_EQ(Engine::Current()->FindByName("HouseAds"), nullptr);
    EXPECT_FALSE(Find("MainMenu")->transform()->Find("FreeMoney")->gameObject()->activeSelf());
}
}  // namespace
