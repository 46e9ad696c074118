/*
 * Checks when the rate prompt appears and which answers keep it from coming back. The tests enter
 * the menu through the real loading manager, because the scene left behind decides whether the
 * prompt is due. Frames then run out the two-second wait, and where the prompt shows it is
 * answered. The outcome is read from its visibility, the stored remindme and dontshow keys and the
 * list of opened addresses.
 */
#include <gtest/gtest.h>

#include "frontend/FrontendFixture.h"
#include "frontend/OnlineSettings.h"
#include "platform/Browser.h"
#include "platform/PlayerPrefs.h"
#include "platform/ui/UiTestHelpers.h"
#include "ui/PopupManager.h"
#include "ui/RatePopup.h"

namespace {
// The real loader brings the player to a scene, from the results screen or elsewhere; the rate
// prompt template is then placed as the menu scene places it.
class RatePopupTest : public FrontendTest {
protected:
    void SetUp() override {
        StartGame();
        // Left empty because the tests need it as the scene the loader comes from, not for its
        // contents.
        SceneManager::RegisterScene("ResultMenu", [] {});
        Browser::SetOpener([this](const std::string& url) { return opened.push_back(url), true; });
    }
    void TearDown() override {
        // The opener captures this fixture, so it has to be dropped before the fixture dies.
        Browser::SetOpener(nullptr);
        OnlineSettings::Override(std::nullopt);
    }
    RatePopup* EnterMenu(bool fromRace) {
        SceneManager::LoadSceneNow(fromRace ? "ResultMenu" : "Empty");
        LoadingManager::instance->LoadScene("Empty", false, false, false);
        // EXPECT is used because gtest's ASSERT macros return void and would not compile in a
        // function that returns a pointer.
        EXPECT_TRUE(WaitForScene("Empty"));
        GameObject* prompt =
            Instantiate(Resources::LoadTemplate("ui/RatePrompt"), uitest::MakeCanvas()->transform());
        Frame();
        return prompt->GetComponent<RatePopup>();
    }
    bool Showing(RatePopup* r) const { return r->popup->activeInHierarchy(); }
    std::vector<std::string> opened;
};
}  // namespace

TEST_F(RatePopupTest, ShowsTwoSecondsAfterARaceUntilAKeyIsChosen) {
    RatePopup* r = EnterMenu(true);
    EXPECT_FALSE(Showing(r));
    // At 60 frames a second 100 frames are about 1.7 s, still inside the wait; 30 more make about
    // 2.2 s, which is past it.
    Frames(100);
    EXPECT_FALSE(Showing(r));
    Frames(30);
    ASSERT_TRUE(Showing(r));
    Click(Find("RemindMe"));
    EXPECT_FALSE(Showing(r));
    EXPECT_EQ(PlayerPrefs::GetString("remindme", ""), "0");

    r = EnterMenu(true);  // "remind me" holds until the home screen deletes the key
    Frames(150);
    EXPECT_FALSE(Showing(r));
    PlayerPrefs::DeleteKey("remindme");
    r = EnterMenu(true);
    Frames(150);
    ASSERT_TRUE(Showing(r));
    Click(Find("DontShow"));
    EXPECT_EQ(PlayerPrefs::GetString("dontshow", ""), "0");
    // Clears remindme so that dontshow alone can be what holds the prompt back.
    PlayerPrefs::DeleteKey("remindme");
    r = EnterMenu(true);  // "don't show" holds for good
    Frames(150);
    EXPECT_FALSE(Showing(r));
}

TEST_F(RatePopupTest, NotShownWithoutARace) {
    RatePopup* r = EnterMenu(false);
    Frames(200);
    EXPECT_FALSE(Showing(r));
}

TEST_F(RatePopupTest, RateOpensTheStoreListingOnceAndEscapeOnlyHides) {
    OnlineSettings::Override(OnlineSettings{"", "https://store.example/motocross", ""});
    RatePopup* r = EnterMenu(true);
    Frames(130);
    ASSERT_TRUE(Showing(r));
    PressKey(Key::Escape);
    EXPECT_FALSE(Showing(r));
    // Escape stores neither key, so the next race asks again, whereas Rate stores dontshow.
    EXPECT_FALSE(PlayerPrefs::HasKey("remindme"));
    EXPECT_FALSE(PlayerPrefs::HasKey("dontshow"));
    r = EnterMenu(true);
    Frames(130);
    ASSERT_TRUE(Showing(r));
    Click(Find("Rate"));
    // Comparing the whole list also proves that the earlier Escape opened nothing.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://store.example/motocross"}));
    EXPECT_TRUE(PlayerPrefs::HasKey("dontshow"));
    EXPECT_FALSE(Showing(r));
}

TEST_F(RatePopupTest, TheMenuSceneAsksAfterARace) {
    SceneManager::LoadSceneNow("ResultMenu");
    LoadingManager::instance->LoadScene("MainMenu", false, false, false);
    ASSERT_TRUE(WaitForScene("MainMenu"));
    Frames(130);
    // This prompt comes with the menu scene itself and not from EnterMenu, so its placement there
    // is tested too.
    GameObject* prompt = Find("RatePrompt");
    ASSERT_TRUE(prompt);
    EXPECT_TRUE(prompt->GetComponent<RatePopup>()->popup->activeInHierarchy());
    PressKey(Key::Escape);  // the prompt goes before the menu's quit question
    EXPECT_FALSE(prompt->GetComponent<RatePopup>()->popup->activeInHierarchy());
    // A popup would be counted here if Escape had also reached the menu; having no manager counts
    // as having no popups.
    EXPECT_EQ(PopupManager::instance ? PopupManager::instance->spawnedPopups.size() : 0u, 0u);
}
