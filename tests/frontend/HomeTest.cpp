#include <gtest/gtest.h>

#include "frontend/FrontendFixture.h"
#include "frontend/Home.h"
#include "platform/Files.h"
#include "platform/PlayerPrefs.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "state/QualityManager.h"
#include "state/StaticData.h"
#include "ui/PopupManager.h"

namespace {
class HomeTest : public FrontendTest {
protected:
    Home* home() { return FindObjectOfType<Home>(); }
    GameObject* namePanel() { return home()->panelName.get(); }
    void Type(const std::string& utf8) {
        InputField::TypeText(utf8);  // what the window backend does with typed text
        Frame();
    }
    /// A saved game from an earlier run: money, a changed suit, settings.
    void WriteSavedGame() {
        Files::WriteAllText(StaticData::ProfilePath(),
                            R"({"money": 5000, "star": 90, "username": "Old", "trackFreeRideProgress": [0, 1, 2]})");
        Files::WriteAllText(QualityManager::SuitPath(), R"({"clothe": "suit_blue_flame"})");
        PlayerPrefs::SetInt("index_loading", 3);
        PlayerPrefs::SetInt("quality", 0);
        PlayerPrefs::SetString("remindme", "0");
        PlayerPrefs::Save();
    }
};
}  // namespace

TEST_F(HomeTest, AFirstStartHasContinueDisabledAndNewGameGoesStraightToTheName) {
    StartGame();
    ASSERT_TRUE(Files::Exists(StaticData::ProfilePath()));  // the default profile is written at once
    Button* cont = home()->loadButton.get();
    ASSERT_NE(cont, nullptr);
    EXPECT_FALSE(cont->interactable);
    Click(cont->gameObject());
    Frames(90);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Start");
    EXPECT_FALSE(namePanel()->activeSelf());
    Click("NewGame");
    EXPECT_TRUE(namePanel()->activeSelf());
    EXPECT_TRUE(home()->inputName->isFocused());  // typing goes into the name at once
}

TEST_F(HomeTest, ASavedGameContinuesToTheMenu) {
    WriteSavedGame();
    StartGame();
    EXPECT_FALSE(PlayerPrefs::HasKey("remindme"));  // the rating prompt's "later" lasts one visit
    ASSERT_TRUE(home()->loadButton->interactable);
    Click("Continue");
    ASSERT_TRUE(WaitForScene("MainMenu"));
    EXPECT_EQ(StaticData::Money(), 5000);
}

TEST_F(HomeTest, AConfirmedNewGameErasesTheOldGameAndKeepsTheTypedName) {
    WriteSavedGame();
    StartGame();
    Click("NewGame");
    ASSERT_FALSE(namePanel()->activeSelf());  // a saved game is at stake: asked first
    Popup* ask = PopupManager::instance->Topmost();
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->title->text, "Are your sure want to create new game? the previous data will be deleted.");
    EXPECT_EQ(ask->rightText->text, "Sure");
    Click("Sure");
    ASSERT_TRUE(namePanel()->activeSelf());
    GameObject* start = home()->confirmName->gameObject();
    EXPECT_FALSE(home()->confirmName->interactable);  // no name yet
    Click(start);
    Click("Name");
    Type("   ");
    Click(start);
    EXPECT_TRUE(namePanel()->activeSelf());
    EXPECT_EQ(StaticData::Money(), 5000);

    Click("Name");  // the click on the button took the focus away
    Type("<size=300>Ann");
    EXPECT_EQ(home()->inputName->textComponent->plainText(), "   <size=300>Ann");  // shown as typed
    EXPECT_TRUE(home()->confirmName->interactable);
    Click(start);
    EXPECT_EQ(StaticData::Username(), "<size=300>Ann");
    EXPECT_EQ(StaticData::Money(), ModelContainer().money);
    EXPECT_FALSE(PlayerPrefs::HasKey("index_loading"));
    EXPECT_FALSE(PlayerPrefs::HasKey("quality"));
    std::string suit = Files::ReadAllText(QualityManager::SuitPath());
    EXPECT_EQ(suit.find("suit_blue_flame"), std::string::npos) << suit;
    ASSERT_TRUE(WaitForScene("MainMenu"));
    StaticData::Instance()->LoadInventory();  // what is on disk
    EXPECT_EQ(StaticData::Username(), "<size=300>Ann");
    EXPECT_EQ(StaticData::Stars(), ModelContainer().star);
}

TEST_F(HomeTest, EnterConfirmsTheNameAndBackClosesThePanel) {
    StartGame();
    Click("NewGame");
    Click("Back");
    EXPECT_FALSE(namePanel()->activeSelf());
    Click("NewGame");
    Type("Rider");
    PressKey(Key::Return);
    EXPECT_EQ(StaticData::Username(), "Rider");
    EXPECT_TRUE(WaitForScene("MainMenu"));
}

TEST_F(HomeTest, TheKeysStartOnTheFirstUsableButtonAndTheFrameFollowsThem) {
    StartGame();  // a first start: continue is disabled
    EventSystem* events = EventSystem::current();
    ASSERT_NE(events, nullptr);
    EXPECT_EQ(events->currentSelectedGameObject(), Find("NewGame"));
    Frame();
    RectTransform* frame = home()->focusFrame.get();
    EXPECT_TRUE(frame->gameObject()->activeSelf());
    PressKey(Key::Down);
    EXPECT_EQ(events->currentSelectedGameObject(), Find("Quit"));
    EXPECT_NEAR(frame->anchoredPosition().y, Find("Quit")->GetComponent<RectTransform>()->anchoredPosition().y, 1);
    PressKey(Key::Up);
    PressKey(Key::Up);  // continue is disabled: the selection stays on new game
    EXPECT_EQ(events->currentSelectedGameObject(), Find("NewGame"));
    PressKey(Key::Return);
    EXPECT_TRUE(namePanel()->activeSelf());
    EXPECT_EQ(PopupManager::instance->Topmost(), nullptr);  // pressed once, nothing else opened
}

TEST_F(HomeTest, QuitAsksFirstAndEscapeIsBack) {
    StartGame();
    Click("Quit");
    Popup* ask = PopupManager::instance->Topmost();
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->title->text, "Are your sure want to quit?");
    PressKey(Key::Escape);  // closes the popup, nothing else
    EXPECT_EQ(PopupManager::instance->Topmost(), nullptr);
    EXPECT_FALSE(App::quitRequested());

    Click("NewGame");
    PressKey(Key::Escape);  // closes the name panel
    EXPECT_FALSE(namePanel()->activeSelf());
    EXPECT_EQ(PopupManager::instance->Topmost(), nullptr);

    PressKey(Key::Escape);  // on the home screen itself: the quit question
    ask = PopupManager::instance->Topmost();
    ASSERT_NE(ask, nullptr);
    Click("Sure");
    EXPECT_TRUE(App::quitRequested());
}
