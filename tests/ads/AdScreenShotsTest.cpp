// The house ads as a player sees them (1280 x 720, software GL): the interstitial over the loading
// screen, the rewarded video of the free-money button, the banners along the bottom of the track
// preview, and the settings tab with its ads row.
// Pictures kept in $MX_RENDER_SHOTS when set, else in frontend-shots/.
#include <gtest/gtest.h>

#include "ads/AdManager.h"
#include "ads/AdSettings.h"
#include "ads/HouseAdNetworks.h"
#include "frontend/CareerMenu.h"
#include "frontend/LoadingManager.h"
#include "frontend/MenuTabs.h"
#include "frontend/ScreenShots.h"
#include "platform/App.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/ui/Toggle.h"
#include "state/SettingGameplay.h"

namespace {
class AdScreenShots : public ScreenShotTest {
protected:
    void SetUp() override {
        ScreenShotTest::SetUp();
        InstallHouseAds(true, false);
        AppOptions plain;
        ASSERT_TRUE(App::LoadStartScene(plain));
        Frame();
        ASSERT_TRUE(AdManager::IsAdAvailable());
    }
    void TearDown() override {
        AdServices::Uninstall();
        ScreenShotTest::TearDown();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    bool Until(const std::function<bool()>& done, int limit = 1200) {
        for (int i = 0; i < limit && !done(); ++i) Frame();
        return done();
    }
    void ToMenu() {
        LoadingManager::instance->LoadScene("MainMenu", false, false, false);
        ASSERT_TRUE(Until([] {
            return SceneManager::GetActiveScene().name == "MainMenu" &&
                   !LoadingManager::instance->isLoadingScene;
        }));
        Frames(60);
    }
    bool Orange(float x0, float y0, float x1, float y1) const {
        Rgb m = Mean(x0, y0, x1, y1);
        return m.r > 0.6f && m.r > m.b + 0.3f;
    }
};

TEST_F(AdScreenShots, TheInterstitialCoversTheLoadingScreen) {
    AdManager::instance->timer = AdManager::instance->limitTime;
    LoadingManager::instance->LoadScene("MainMenu", true, true, false);
    ASSERT_TRUE(Until([this] { return engine->FindByName("HouseInterstitial") != nullptr; }));
    Frames(60);  // one second into its countdown
    Shot("ad-interstitial");
    EXPECT_GT(Brightness(0.3f, 0.3f, 0.7f, 0.5f), 0.15f);    // the track's picture on the card
    EXPECT_LT(Brightness(0.0f, 0.45f, 0.08f, 0.55f), 0.1f);  // the dark backdrop at the edge
    EXPECT_TRUE(Orange(0.03f, 0.04f, 0.08f, 0.08f));         // the AD badge, top left
}

TEST_F(AdScreenShots, TheRewardedVideoOfTheFreeMoneyButton) {
    ToMenu();
    Shot("ad-menu-free-money");
    EXPECT_TRUE(Orange(0.03f, 0.88f, 0.2f, 0.95f));  // the free-money button, bottom left
    for (int press = 0; press < 2 && !engine->FindByName("HouseVideo"); ++press) {
        Click("FreeMoney");
        Frames(3);
    }
    ASSERT_NE(engine->FindByName("HouseVideo"), nullptr);
    Frames(150);  // half way
    Shot("ad-video");
    EXPECT_TRUE(Orange(0.0f, 0.99f, 0.45f, 1.0f));  // the progress bar's filled half
    EXPECT_FALSE(Orange(0.6f, 0.99f, 1.0f, 1.0f));  // and its empty half
    Frames(180);                                    // to its end: the reward panel under it
    Click("Close");
    Frames(10);
    Shot("ad-free-money-paid");
    EXPECT_GT(Brightness(0.35f, 0.35f, 0.65f, 0.6f), 0.1f);
}

TEST_F(AdScreenShots, TheBannersOverTheTrackPreview) {
    ToMenu();
    auto* career = engine->FindObjectOfType<CareerMenu>();
    ASSERT_NE(career, nullptr);
    career->SpawnTracks();
    Frames(30);
    Click("Race");  // the preview of the centred track
    Frames(60);
    Shot("ad-banner-preview");
    EXPECT_TRUE(Orange(0.455f, 0.935f, 0.485f, 0.96f));  // the strips' AD badges along the bottom
    EXPECT_TRUE(Orange(0.93f, 0.935f, 0.96f, 0.96f));
    EXPECT_LT(Brightness(0.15f, 0.98f, 0.85f, 0.985f), 0.15f);  // their dark frames
    EXPECT_TRUE(Orange(0.205f, 0.03f, 0.222f, 0.09f));          // the top bar's shown tab in sight
}

TEST_F(AdScreenShots, TheSettingsTabWithAdsSwitchedOff) {
    ToMenu();
    auto* tabs = engine->FindObjectOfType<MenuTabs>();
    ASSERT_NE(tabs, nullptr);
    const int settings = tabs->IndexOf("menus/Settings");
    ASSERT_GE(settings, 0);
    Click(tabs->tabButtons[size_t(settings)].get());
    Frames(2);
    auto* screen = engine->FindObjectOfType<SettingGameplay>();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->adToggles.size(), 2u);
    Click(screen->adToggles[0]->gameObject());
    Frames(30);
    Shot("settings-ads-off");
    EXPECT_FALSE(AdManager::IsAdAvailable());
    // The chosen OFF in the chosen colour, ON plain.
    const Rgb off = MeanOver(screen->adToggles[0]->gameObject()),
              on = MeanOver(screen->adToggles[1]->gameObject());
    EXPECT_GT(off.r, off.g + 0.2f);
    EXPECT_GT(on.g, off.g + 0.1f);
}
}  // namespace
