// The settings screen walked with the arrows as a desktop player does, in the menu's settings tab
// and in the race's pause panel: Down from every option of a row reaches the next row, Up from
// every option comes back, Left and Right walk each row and stop at its ends, down through the
// volumes to the buttons; Left and Right on a volume turn it down and up and store it.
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
        for (const Ref<Slider>& s :
             {screen.engineVolume, screen.uiVolume, screen.audienceVolume, screen.effectVolume})
            rows.push_back({s->gameObject()});
        rows.push_back(buttons);
        return rows;
    }

    GameObject* After(GameObject* from, Key key) {
        EventSystem::current()->SetSelectedGameObject(from);
        PressKey(key);
        return Selected();
    }

    /// The two share a stretch of height on screen: one row, not a step up or down.
    static bool Level(const GameObject* a, const GameObject* b) {
        if (!a || !b) return false;
        auto ca = a->GetComponent<RectTransform>()->GetWorldCorners();
        auto cb = b->GetComponent<RectTransform>()->GetWorldCorners();
        return ca[0].y < cb[2].y && cb[0].y < ca[2].y;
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
        for (const Row& row : rows) {
            if (row.front()->GetComponent<Slider>()) continue;  // the volumes' own keys, below
            // Past a row's end only a control level with it (the menu's own buttons beside the page).
            GameObject* left = After(row.front(), Key::Left);
            EXPECT_TRUE(Level(left, row.front()))
                << "Left from the row's start " << Where(row.front()) << " went to " << Where(left);
            GameObject* right = After(row.back(), Key::Right);
            EXPECT_TRUE(Level(right, row.back()))
                << "Right from the row's end " << Where(row.back()) << " went to " << Where(right);
        }
    }

    /// Each volume as the player turns it with the arrows: down a tenth, up a tenth, stored at once.
    void ExpectArrowsTurnTheVolumes(const SettingGameplay& screen) {
        const std::pair<const Ref<Slider>*, const char*> volumes[] = {
            {&screen.engineVolume, "VolumeEngine"},
            {&screen.uiVolume, "VolumeUI"},
            {&screen.audienceVolume, "VolumeAudience"},
            {&screen.effectVolume, "VolumeEffect"}};
        for (auto [slider, key] : volumes) {
            Slider* s = slider->get();
            ASSERT_NE(s, nullptr) << key;
            s->SetValue(0.5f);
            EXPECT_EQ(After(s->gameObject(), Key::Left), s->gameObject())
                << key << ": Left keeps the selection";
            EXPECT_NEAR(s->value(), 0.4f, 1e-4f) << key;
            EXPECT_NEAR(PlayerPrefs::GetFloat(key, -1), 0.4f, 1e-4f) << key;
            PressKey(Key::Right);
            PressKey(Key::Right);
            EXPECT_EQ(Selected(), s->gameObject()) << key << ": Right keeps the selection";
            EXPECT_NEAR(s->value(), 0.6f, 1e-4f) << key;
            EXPECT_NEAR(PlayerPrefs::GetFloat(key, -1), 0.6f, 1e-4f) << key;
        }
    }
};
}  // namespace

TEST_F(SettingsNavigation, TheMenusSettingsTabIsWalkedRowByRowFromEitherColumn) {
    MenuTabs* tabs = OpenMainMenu();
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
    ExpectArrowsTurnTheVolumes(*screen);
}

TEST_F(SettingsNavigation, ThePausePanelIsWalkedDownToItsButtons) {
    PauseRace("TrackValley");
    MotocrossUIRaceManager* hud = MotocrossUIRaceManager::instance.get();
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(hud->IsPaused());
    auto* screen = FindObjectOfType<SettingGameplay>();
    ASSERT_NE(screen, nullptr);
    Transform* panel = screen->transform()->parent();
    ASSERT_NE(panel, nullptr);
    Row buttons;
    for (const char* name : {"Resume", "Restart", "Home", "Reset"})
        buttons.push_back(panel->Find(name)->gameObject());
    ExpectEveryRowReachedFromBothSides(RowsOf(*screen, buttons));
    ExpectArrowsTurnTheVolumes(*screen);
    EXPECT_TRUE(hud->IsPaused());  // walking presses nothing
}
