// The house ads in the real scenes: the loader's interstitial covering a scene load and
// surviving it above the loading screen, the menu's free-money video paying once, the banner
// row clear of every button of the track preview and the menu's top bar, and a run with
// `--ads off`.
#include <gtest/gtest.h>

#include "ads/AdManager.h"
#include "ads/AdSettings.h"
#include "ads/FreeMoney.h"
#include "ads/HouseAdLayer.h"
#include "ads/HouseAdNetworks.h"
#include "ads/HouseAdScreen.h"
#include "ads/HouseBanner.h"
#include "frontend/FrontendFixture.h"
#include "frontend/PreviewTrack.h"
#include "platform/ui/BackStack.h"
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
    /// An element's rectangle in screen pixels.
    static Rect ScreenRect(GameObject* go) {
        auto c = go->GetComponent<RectTransform>()->GetWorldCorners();
        const float x0 = std::min(c[0].x, c[2].x), y0 = std::min(c[0].y, c[2].y);
        return {x0, y0, std::max(c[0].x, c[2].x) - x0, std::max(c[0].y, c[2].y) - y0};
    }
    static bool Overlap(const Rect& a, const Rect& b) {
        return a.x < b.max().x && b.x < a.max().x && a.y < b.max().y && b.y < a.max().y;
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

TEST_F(HouseAds, TwoBannersLineUpAlongTheBottomWithoutCoveringEachOther) {
    ads->RequestBanner();
    ads->ShowBanner();
    Seconds(1);
    std::vector<HouseBanner*> banners = Engine::Current()->FindObjectsOfType<HouseBanner>();
    ASSERT_EQ(banners.size(), 2u);  // the display network's and the video network's
    const Rect a = ScreenRect(banners[0]->gameObject()), b = ScreenRect(banners[1]->gameObject());
    EXPECT_FALSE(Overlap(a, b));
    for (const Rect& r : {a, b}) {
        EXPECT_GT(r.y, 0);
        EXPECT_LT(r.y, Screen::height() * 0.03f);  // at the bottom edge
        EXPECT_GE(r.x, 0);
        EXPECT_LE(r.max().x, float(Screen::width()));
    }
    EXPECT_NEAR(a.y, b.y, 1);  // side by side
    ads->HideBanner();
    Frames(2);
    EXPECT_TRUE(Engine::Current()->FindObjectsOfType<HouseBanner>().empty());
}

TEST_F(HouseAds, TheTrackPreviewsBannersCoverNoButtonOfTheTopBarOrThePreview) {
    StaticData::SetCareerProgress({100, 101});
    ToMenu();
    Click("Race");  // the preview of the centred career track
    Seconds(1);
    ASSERT_NE(FindObjectOfType<PreviewTrack>(), nullptr);
    ASSERT_EQ(Engine::Current()->FindObjectsOfType<HouseBanner>().size(), 2u);
    GameObject* bar = Find("TopBar");
    ASSERT_NE(bar, nullptr);
    std::vector<Button*> needed = bar->GetComponentsInChildren<Button>();
    for (Button* b : FindObjectOfType<PreviewTrack>()->gameObject()->GetComponentsInChildren<Button>())
        needed.push_back(b);
    ASSERT_GE(needed.size(), 4u);  // home, quit, the tabs, back and start
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{800, 600}}) {
        Screen::SetResolution(w, h);
        Frames(3);
        for (HouseBanner* banner : Engine::Current()->FindObjectsOfType<HouseBanner>()) {
            const Rect strip = ScreenRect(banner->gameObject());
            EXPECT_GE(strip.x, 0);
            EXPECT_LE(strip.max().x, float(w));
            EXPECT_GE(strip.y, 0);
            for (Button* button : needed)
                EXPECT_FALSE(Overlap(strip, ScreenRect(button->gameObject())))
                    << banner->source << " banner over " << button->name << " at " << w << "x" << h;
        }
    }
    Screen::SetResolution(1280, 720);
    BackStack::Back();  // Escape closes the preview and its banners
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
