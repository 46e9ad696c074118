// The ads row of the menu's settings tab, played as a player does: the real main menu with the
// house ads, the row chosen with the mouse and with the arrows and Enter. The choice takes effect
// at once (the free-money button and the ad gate of a track go and come back) and is still there
// when the game starts again.
#include <gtest/gtest.h>

#include "ads/AdManager.h"
#include "ads/AdSettings.h"
#include "ads/FreeMoney.h"
#include "ads/HouseAdNetworks.h"
#include "frontend/CareerMenu.h"
#include "frontend/FrontendFixture.h"
#include "frontend/MenuTabs.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Toggle.h"
#include "state/SettingGameplay.h"
#include "state/StaticData.h"
#include "ui/MoveablePanel.h"

namespace {
constexpr int kGatedTrack = 3;  // the career's fourth track waits for an ad

class AdsSetting : public FrontendTest {
protected:
    void SetUp() override {
        InstallHouseAds(true, false);
        StartGame();
        StaticData::SetCareerProgress({100, 101, 102, 103, 110});
        ToMenu();
    }
    void TearDown() override {
        AdServices::Uninstall();
        AdSettings::SetRunOverride(std::nullopt);
    }
    void ToMenu() {
        LoadingManager::instance->LoadScene("MainMenu", false, false, false);
        ASSERT_TRUE(WaitForScene("MainMenu"));
        tabs = FindObjectOfType<MenuTabs>();
        ASSERT_NE(tabs, nullptr);
    }
    void OpenTab(const std::string& panel) {
        const int index = tabs->IndexOf(panel);
        ASSERT_GE(index, 0) << panel;
        Click(tabs->tabButtons[size_t(index)].get());
        ASSERT_EQ(tabs->selected, index);
        Frames(2);  // the panel's first frame
    }
    SettingGameplay* Settings() {
        OpenTab("menus/Settings");
        auto* screen = FindObjectOfType<SettingGameplay>();
        EXPECT_NE(screen, nullptr);
        if (screen) {
            EXPECT_EQ(screen->adToggles.size(), 2u);
        }
        return screen;
    }
    /// The career's gated track centred: whether its watch-ad button stands in for the race button.
    bool CareerGated() {
        OpenTab("menus/Career");
        auto* career = FindObjectOfType<CareerMenu>();
        if (!career || !career->moveablePanel) return false;
        if (career->spawnedTabs.empty()) career->SpawnTracks();
        career->moveablePanel->SelectTab(kGatedTrack);
        Frames(60);
        Transform* panel = career->transform();
        return panel->Find("WatchAd")->gameObject()->activeSelf() &&
               !panel->Find("Race")->gameObject()->activeSelf();
    }
    static bool FreeMoneyShown() {
        auto* button = FindObjectOfType<FreeMoney>(true);
        return button && button->gameObject()->activeInHierarchy();
    }
    static int Chosen(const SettingGameplay& screen) {
        int on = -1;
        for (size_t i = 0; i < screen.adToggles.size(); ++i)
            if (screen.adToggles[i]->isOn) on = on < 0 ? int(i) : -2;
        return on;
    }
    static GameObject* Selected() { return EventSystem::current()->currentSelectedGameObject(); }
    MenuTabs* tabs = nullptr;
};
}  // namespace

TEST_F(AdsSetting, ClickingOffAndOnTakesTheAdsAwayAndBringsThemBackAtOnce) {
    ASSERT_TRUE(AdManager::IsAdAvailable());
    EXPECT_TRUE(FreeMoneyShown());
    EXPECT_TRUE(CareerGated());

    SettingGameplay* screen = Settings();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(Chosen(*screen), 1);
    Click(screen->adToggles[0]->gameObject());
    EXPECT_EQ(Chosen(*screen), 0);
    EXPECT_EQ(PlayerPrefs::GetInt(AdSettings::kSwitchKey, -1), 0);
    EXPECT_FALSE(AdManager::IsAdAvailable());
    EXPECT_FALSE(FreeMoneyShown());
    EXPECT_FALSE(CareerGated());  // the track opens without an ad

    screen = Settings();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(Chosen(*screen), 0);
    Click(screen->adToggles[1]->gameObject());
    EXPECT_EQ(PlayerPrefs::GetInt(AdSettings::kSwitchKey, -1), 1);
    EXPECT_TRUE(FreeMoneyShown());
    EXPECT_TRUE(CareerGated());
}

TEST_F(AdsSetting, TheArrowsAndEnterChooseOffWhichHoldsAfterARestart) {
    // Tab to the settings tab, then down through the rows to the ads row.
    const int settings = tabs->IndexOf("menus/Settings");
    ASSERT_GE(settings, 0);
    for (int i = 0; i < 8 && tabs->selected != settings; ++i) PressKey(Key::Tab);
    ASSERT_EQ(tabs->selected, settings);
    Frames(2);
    auto* screen = FindObjectOfType<SettingGameplay>();
    ASSERT_NE(screen, nullptr);
    const auto inAdsRow = [&] {
        GameObject* at = Selected();
        return at && (at == screen->adToggles[0]->gameObject() || at == screen->adToggles[1]->gameObject());
    };
    const auto inQualityRow = [&] {
        for (const auto& t : screen->qualityToggles)
            if (t->isSelected()) return true;
        return false;
    };
    // Down past the page tabs into the first row, then to its first option and down its column.
    for (int i = 0; i < 4 && !inQualityRow(); ++i) PressKey(Key::Down);
    for (int i = 0; i < 8 && !screen->qualityToggles[0]->isSelected(); ++i) PressKey(Key::Left);
    ASSERT_TRUE(screen->qualityToggles[0]->isSelected());
    for (int i = 0; i < 6 && !inAdsRow(); ++i) PressKey(Key::Down);
    ASSERT_TRUE(inAdsRow());
    if (Selected() != screen->adToggles[0]->gameObject()) PressKey(Key::Left);
    ASSERT_EQ(Selected(), screen->adToggles[0]->gameObject());
    PressKey(Key::Return);
    EXPECT_EQ(Chosen(*screen), 0);
    EXPECT_FALSE(AdManager::IsAdAvailable());
    EXPECT_FALSE(FreeMoneyShown());
    PressKey(Key::Right);
    EXPECT_EQ(Selected(), screen->adToggles[1]->gameObject());
    EXPECT_EQ(Chosen(*screen), 0);  // moving the selection chooses nothing

    // Started again: the stored choice is read back from the player's data.
    PlayerPrefs::Reload();
    ToMenu();
    EXPECT_FALSE(AdManager::IsAdAvailable());
    EXPECT_FALSE(FreeMoneyShown());
    screen = Settings();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(Chosen(*screen), 0);
    EXPECT_FALSE(CareerGated());
}
