/*
 * Works the main menu as a player would, with clicks and keys, and checks the tabs, the quick
 * race, the quit question, the rating prompt, the click sound and the layout of the top bar. Each
 * test starts on a freshly opened menu, where a tab's button and its panel share one index. Scene
 * changes go through the loader and need many frames, so the tests wait for the scene before they
 * look at the result. Popups take the keys while they are open, which is why the tests check the
 * topmost popup before and after they press one.
 */
#include <gtest/gtest.h>

#include "frontend/FrontendFixture.h"
#include "frontend/MenuTabs.h"
#include "frontend/QuickRaceFlow.h"
#include "platform/Log.h"
#include "platform/Screen.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "race/MotocrossRaceManager.h"
#include "state/DataResources.h"
#include "state/StaticData.h"
#include "ui/PopupManager.h"
#include "ui/SelectableTab.h"
#include "ui/SoundClick.h"

namespace {
class MainMenuTest : public FrontendTest {
protected:
    void SetUp() override {
        tabs = OpenMainMenu();
        ASSERT_NE(tabs, nullptr);
    }
    MenuTabs* tabs = nullptr;
};
}  // namespace

TEST_F(MainMenuTest, EveryMenuWithAPanelGetsATabAndAClickShowsItsPanel) {
    // Only menus whose panel template exists have a tab.
    int built = 0;
    // The expected count comes from the templates on disk, so the test still holds when a menu
    // gains its panel.
    for (const MenuTab& t : tabs->tabs) built += Resources::Exists("resources/" + t.panel + ".json");
    ASSERT_EQ(int(tabs->tabButtons.size()), built);
    int quick = tabs->IndexOf("menus/QuickRace");
    ASSERT_GE(quick, 0);
    EXPECT_EQ(tabs->selected, 0);
    for (int i = 0; i < int(tabs->tabButtons.size()); ++i) {
        Click(tabs->tabButtons[i].get());
        EXPECT_EQ(tabs->selected, i);
        // Looks at every panel after each click, so a panel left open by an earlier tab is caught
        // too.
        for (int k = 0; k < int(tabs->panelObjects.size()); ++k)
            EXPECT_EQ(tabs->panelObjects[k]->activeSelf(), k == i);
    }
}

TEST_F(MainMenuTest, ABarSkipsMenusNotBuiltYetAndTabKeysStepThroughTheRest) {
    GameObject* go = GameObject::Create("Bar");
    // Kept inactive until the template and the tab list are set, because the bar builds its
    // buttons from them once it is switched on.
    go->SetActive(false);
    auto* bar = go->AddComponent<MenuTabs>();
    bar->tabTemplate = Resources::LoadTemplate("ui/MenuTab");
    bar->tabs = {{"ONE", "", "menus/QuickRace"},
                 {"LATER", "", "menus/NotBuiltYet"},
                 {"TWO", "", "menus/QuickRace"},
                 {"THREE", "", "menus/QuickRace"}};
    go->SetActive(true);
    Frame();
    // The entry without a template leaves no gap: four entries give three buttons, and TWO moves
    // up to index 1.
    ASSERT_EQ(bar->tabButtons.size(), 3u);
    EXPECT_EQ(bar->tabButtons[1]->name, "Tab TWO");
    EXPECT_EQ(bar->selected, 0);
    PressKey(Key::Tab);
    EXPECT_EQ(bar->selected, 1);
    // With Shift held, two presses go from 1 to 0 and then around to 2. The key is let go
    // afterwards, or it would still count as held for later presses.
    Input::SetKey(Key::LeftShift, true);
    PressKey(Key::Tab);
    PressKey(Key::Tab);
    Input::SetKey(Key::LeftShift, false);
    EXPECT_EQ(bar->selected, 2);  // wrapped backwards
    EXPECT_TRUE(bar->panelObjects[2]->activeSelf());
    EXPECT_FALSE(bar->panelObjects[0]->activeSelf());
}

TEST_F(MainMenuTest, QuickRaceStartsTheNextOpenCareerTrackThroughTheLoader) {
    Click(tabs->tabButtons[tabs->IndexOf("menus/QuickRace")].get());
    const TrackModel& first = DataResources::Instance()->freeRideTracks[0];
    EXPECT_EQ(Find("TrackName")->GetComponent<Text>()->text, first.trackName);
    Click("Race");
    Click("Race");  // a second press while loading changes nothing
    ASSERT_TRUE(LoadingManager::instance->isLoadingScene);
    ASSERT_TRUE(WaitForScene(first.trackScene));
    ASSERT_NE(StaticData::Instance()->track, nullptr);
    EXPECT_EQ(StaticData::Instance()->track->id, first.id);
    EXPECT_TRUE(MotocrossRaceManager::instance);
    // The flow is still there in the race scene and has moved on: it started position 0, so
    // position 1 is next.
    EXPECT_EQ(QuickRaceFlow::instance->nextIndex, 1);
}

TEST_F(MainMenuTest, EscapeAndTheQuitButtonAskBeforeQuittingAndCancelKeepsTheTab) {
    PressKey(Key::Escape);
    Popup* ask = PopupManager::instance->Topmost();
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->title->text, "Are you sure want to quit?");
    EXPECT_EQ(ask->rightText->text, "Quit");
    Click("Cancel");
    EXPECT_EQ(PopupManager::instance->Topmost(), nullptr);
    EXPECT_EQ(tabs->selected, 0);
    EXPECT_TRUE(tabs->panelObjects[0]->activeSelf());
    EXPECT_FALSE(App::quitRequested());

    // Looked up below the top bar, so no other object named Quit can be clicked by mistake.
    Click(Find("TopBar")->transform()->Find("Quit")->gameObject());
    ASSERT_NE(PopupManager::instance->Topmost(), nullptr);
    Click("Sure");
    EXPECT_TRUE(App::quitRequested());
}

TEST_F(MainMenuTest, TheRatePromptComesTwoSecondsAfterARaceOnly) {
    SceneManager::RegisterScene("ResultMenu", [] {});
    struct Case {
        const char* from;
        bool shown;
    } cases[] = {{"Empty", false}, {"ResultMenu", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        SceneManager::LoadSceneNow(c.from);
        // Goes back through the loader and not by a direct scene change, since the loader is what
        // remembers where the player came from.
        LoadingManager::instance->LoadScene("MainMenu", false, false, false);
        ASSERT_TRUE(WaitForScene("MainMenu"));
        GameObject* prompt = Find("RatePrompt")->transform()->Find("Prompt")->gameObject();
        Frames(60);
        EXPECT_FALSE(prompt->activeSelf());
        // The first check comes after 60 frames, one second, and the second after 150, two and a
        // half, so the two-second mark lies between them.
        Frames(90);
        EXPECT_EQ(prompt->activeSelf(), c.shown);
    }
}

TEST_F(MainMenuTest, TwoPressesOfASceneButtonInOneFrameLoadTheSceneOnce) {
    Button* home = Find("TopBar")->transform()->Find("Home")->gameObject()->GetComponent<Button>();
    ASSERT_NE(home, nullptr);
    int loads = 0;
    int listener = SceneManager::AddSceneLoadedListener([&](const Scene& s) { loads += s.name == "Start"; });
    LogCapture log;
    home->Press();
    home->Press();
    ASSERT_TRUE(WaitForScene("Start"));
    // Two more seconds, longer than a load takes, so a second load would have been counted by now.
    Frames(120);
    // The listener refers to a local counter, so it must be gone before the test returns.
    SceneManager::RemoveSceneLoadedListener(listener);
    EXPECT_EQ(loads, 1);
    int requests = 0;
    // Compares the whole line, so this counts the requests the loader accepted, apart from the
    // loads counted above.
    for (const std::string& line : log.Lines()) requests += line == "loading scene Start";
    EXPECT_EQ(requests, 1);
}

TEST_F(MainMenuTest, TabCarriesTheKeyboardSelectionSoEnterAndTheArrowsGoOnFromTheShownTab) {
    ASSERT_GE(tabs->tabButtons.size(), 3u);
    EventSystem* events = EventSystem::current();
    ASSERT_NE(events, nullptr);
    PressKey(Key::Tab);
    EXPECT_EQ(tabs->selected, 1);
    EXPECT_EQ(events->currentSelectedGameObject(), tabs->tabButtons[1].get());
    PressKey(Key::Return);  // presses the shown tab again, not the one the keys started on
    EXPECT_EQ(tabs->selected, 1);
    // An arrow moves only the selection; the shown tab changes when Enter presses the selected
    // button.
    PressKey(Key::Right);
    EXPECT_EQ(events->currentSelectedGameObject(), tabs->tabButtons[2].get());
    PressKey(Key::Return);
    EXPECT_EQ(tabs->selected, 2);

    // An open popup keeps the keys: Tab leaves the tabs alone, Enter answers the popup.
    int answers = 0;
    PopupManager::instance->Set("Buy?", {[&] { ++answers; }}, "Sure");
    Frame();
    PressKey(Key::Tab);
    EXPECT_EQ(tabs->selected, 2);
    PressKey(Key::Return);
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(PopupManager::instance->Topmost(), nullptr);
}

TEST_F(MainMenuTest, EveryButtonAPlayerPressesClicksOnce) {
    auto* click = FindObjectOfType<SoundClick>();
    ASSERT_NE(click, nullptr);
    // Compares the counter before and after one press, so earlier clicks do not matter and both a
    // missing and a doubled sound fail. The trace names the control.
    auto expectOneClick = [&](const char* what, const std::function<void()>& press) {
        SCOPED_TRACE(what);
        int before = click->clicksPlayed();
        press();
        EXPECT_EQ(click->clicksPlayed(), before + 1);
    };
    for (auto& tab : tabs->tabButtons) expectOneClick(tab->name.c_str(), [&] { Click(tab.get()); });
    expectOneClick("tab key", [&] { PressKey(Key::Tab); });

    // A strip tile: the tile's button and its selection both answer the tap, which clicks once.
    Click(tabs->tabButtons[size_t(tabs->IndexOf("menus/Career"))].get());
    Frames(30);
    EventSystem* events = EventSystem::current();
    GameObject* tile = nullptr;
    // Takes the first tile whose middle is really on top, where the hit is the tile itself or
    // something inside it. A click on a covered or scrolled-away tile would land on something
    // else.
    for (SelectableTab* t : FindObjectsOfType<SelectableTab>()) {
        auto hits = events->RaycastAll(CentreOf(t->gameObject()));
        if (!hits.empty() && hits.front().gameObject->transform()->IsChildOf(t->transform())) {
            tile = t->gameObject();
            break;
        }
    }
    ASSERT_NE(tile, nullptr);
    expectOneClick("strip tile", [&] { Click(tile); });

    // The quit button opens its question; Escape answers it as the cancel button would.
    expectOneClick("quit button", [&] { Click(Find("TopBar")->transform()->Find("Quit")->gameObject()); });
    // The question must be open here: without a popup, Escape would open the quit question instead
    // of answering it.
    ASSERT_NE(PopupManager::instance->Topmost(), nullptr);
    expectOneClick("escape on the question", [&] { PressKey(Key::Escape); });
    EXPECT_EQ(PopupManager::instance->Topmost(), nullptr);
}

namespace {
// Screen-space x extent of a UI object.
std::pair<float, float> ScreenSpan(GameObject* go) {
    // Takes the smallest and largest x of all corners, so the result does not depend on their
    // order.
    const auto c = go->GetComponent<RectTransform>()->GetWorldCorners();
    float lo = c[0].x, hi = c[0].x;
    for (const Vector3& p : c) lo = std::min(lo, p.x), hi = std::max(hi, p.x);
    return {lo, hi};
}
}  // namespace

TEST_F(MainMenuTest, NoTabRunsUnderTheHomeOrQuitButtonInWideOrSquareWindows) {
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{1024, 768}, std::pair{800, 600}}) {
        Screen::SetResolution(w, h);
        // Gives the layout a few frames to follow the new window size before the edges are
        // measured.
        for (int i = 0; i < 3; ++i) Frame();
        const float homeRight = ScreenSpan(Find("TopBar")->transform()->Find("Home")->gameObject()).second;
        const float quitLeft = ScreenSpan(Find("TopBar")->transform()->Find("Quit")->gameObject()).first;
        for (const auto& tab : tabs->tabButtons) {
            auto [lo, hi] = ScreenSpan(tab.get());
            // Each tab has to fit between the right edge of Home and the left edge of Quit;
            // touching an edge is allowed.
            EXPECT_GE(lo, homeRight) << tab->name << " at " << w << "x" << h;
            EXPECT_LE(hi, quitLeft) << tab->name << " at " << w << "x" << h;
        }
    }
    // The resolution is shared by the whole test program, so later tests get the usual size back.
    Screen::SetResolution(1280, 720);
}
