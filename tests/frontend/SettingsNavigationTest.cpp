// The settings screen walked with the arrows as a desktop player does, in the menu's settings tab
// and in the race's pause panel: Down from every option of a row reaches the next row, Up from
// every option comes back, Left and Right walk each row, down through the volumes to the buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/FrontendFixture.h"
#include "frontend/MenuTabs.h"
#include "platform/PlayerPrefs.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "race/MotocrossUIRaceManager.h"
#include "race/SkipOpening.h"
#include "state/SettingGameplay.h"
#include "state/StaticData.h"

namespace {
using Row = std::vector<GameObject*>;

class SettingsNavigation : public FrontendTest {
protected:
    static GameObject* Selected() { return EventSystem::current()->currentSelectedGameObject(); }
    static std::string NameOf(const GameObject* go) { return go ? go->name : "(none)"; }
    static std::string Where(const GameObject* go) {
        if (!go) return "(none)";
        const Transform* parent = go->transform()->parent();
        return (parent ? parent->gameObject()->name + "/" : "") + go->name;
    }

    /// The screen's rows top to bottom: the option rows, one row per volume, then `buttons`.
    static std::vector<Row> RowsOf(const SettingGameplay& screen, const Row& buttons) {
        std::vector<Row> rows;
        for (const auto* group : {&screen.qualityToggles, &screen.controllerToggles, &screen.FpsToggles,
                                  &screen.screenTypes, &screen.adToggles}) {
            Row row;
            for (const Ref<Toggle>& t : *group) row.push_back(t->gameObject());
            rows.push_back(row);
        }
        for (const Ref<Slider>& s : {screen.engineVolume, screen.uiVolume, screen.audienceVolume, screen.effectVolume})
            rows.push_back({s->gameObject()});
        rows.push_back(buttons);
        return rows;
    }

    GameObject* After(GameObject* from, Key key) {
        EventSystem::current()->SetSelectedGameObject(from);
        PressKey(key);
        return Selected();
    }

    static bool In(const Row& row, const GameObject* go) {
        for (const GameObject* r : row)
            if (r == go) return true;
        return false;
    }

    void ExpectEveryRowReachedFromBothSides(const std::vector<Row>& rows) {
        for (const Row& row : rows)
            for (GameObject* go : row) ASSERT_TRUE(go && go->activeInHierarchy()) << Where(go);
        for (size_t r = 0; r + 1 < rows.size(); ++r) {
            for (GameObject* from : rows[r]) {
                GameObject* to = After(from, Key::Down);
                EXPECT_TRUE(In(rows[r + 1], to)) << "Down from " << Where(from) << " went to " << Where(to);
            }
            for (GameObject* from : rows[r + 1]) {
                GameObject* to = After(from, Key::Up);
                EXPECT_TRUE(In(rows[r], to)) << "Up from " << Where(from) << " went to " << Where(to);
            }
        }
        for (const Row& row : rows)
            for (size_t i = 0; i + 1 < row.size(); ++i) {
                EXPECT_EQ(After(row[i], Key::Right), row[i + 1]) << "Right from " << Where(row[i]);
                EXPECT_EQ(After(row[i + 1], Key::Left), row[i]) << "Left from " << Where(row[i + 1]);
            }
    }
};
}  // namespace

TEST_F(SettingsNavigation, TheMenusSettingsTabIsWalkedRowByRowFromEitherColumn) {
    StartGame();
    LoadingManager::instance->LoadScene("MainMenu", false, false, false);
    ASSERT_TRUE(WaitForScene("MainMenu"));
    auto* tabs = FindObjectOfType<MenuTabs>();
    ASSERT_NE(tabs, nullptr);
    const int index = tabs->IndexOf("menus/Settings");
    ASSERT_GE(index, 0);
    Click(tabs->tabButtons[size_t(index)].get());
    Frames(2);
    auto* screen = FindObjectOfType<SettingGameplay>();
    ASSERT_NE(screen, nullptr);
    Transform* page = screen->transform()->parent();
    ASSERT_NE(page, nullptr);
    Row buttons{page->Find("Apply")->gameObject(), page->Find("Reset")->gameObject()};
    ExpectEveryRowReachedFromBothSides(RowsOf(*screen, buttons));
}

TEST_F(SettingsNavigation, ThePausePanelIsWalkedDownToItsButtons) {
    PlayerPrefs::SetInt("opponents", 3);
    PlayerPrefs::SetInt("lap", 0);
    StaticData::Instance()->isFreeRide = false;
    ASSERT_TRUE(SceneManager::LoadSceneNow("TrackValley"));
    Frames(2);
    if (auto* skip = FindObjectOfType<SkipOpening>()) skip->Skip();
    Frames(30);
    PressKey(Key::Escape);
    MotocrossUIRaceManager* hud = MotocrossUIRaceManager::instance.get();
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(hud->IsPaused());
    auto* screen = FindObjectOfType<SettingGameplay>();
    ASSERT_NE(screen, nullptr);
    Transform* panel = screen->transform()->parent();
    ASSERT_NE(panel, nullptr);
    Row buttons;
    for (const char* name : {"Resume", "Restart", "Home", "Reset"}) buttons.push_back(panel->Find(name)->gameObject());
    ExpectEveryRowReachedFromBothSides(RowsOf(*screen, buttons));
    EXPECT_TRUE(hud->IsPaused());  // walking presses nothing
}
