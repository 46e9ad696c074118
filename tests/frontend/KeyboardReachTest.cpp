// Every control a player can click on the real screens can also be reached with the arrow keys,
// from any other control of the same screen: home, the menu's tabs and garage shops, the quit
// question, the race's pause panel and the results, walked with keys pushed through the event system.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "frontend/FrontendFixture.h"
#include "frontend/GarageCategoryBar.h"
#include "frontend/MenuTabs.h"
#include "platform/PlayerPrefs.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Selectable.h"
#include "race/MotocrossUIRaceManager.h"
#include "race/SkipOpening.h"
#include "state/RiderPositions.h"
#include "state/StaticData.h"
#include "ui/MoveablePanel.h"
#include "ui/ScrollRectSnapping.h"

namespace {
constexpr Key kArrows[] = {Key::Left, Key::Right, Key::Up, Key::Down};

class KeyboardReach : public FrontendTest {
protected:
    static std::string Where(const GameObject* go) {
        if (!go) return "(none)";
        const Transform* parent = go->transform()->parent();
        return (parent ? parent->gameObject()->name + "/" : "") + go->name;
    }

    /// The controls a click reaches: on, interactable and the topmost thing under their middle.
    static std::vector<GameObject*> Clickable() {
        std::vector<GameObject*> found;
        EventSystem* es = EventSystem::current();
        for (Selectable* s : FindObjectsOfType<Selectable>()) {
            if (!s->isActiveAndEnabled() || !s->IsInteractable()) continue;
            const Vector2 centre = CentreOf(s->gameObject());
            if (centre.x < 0 || centre.y < 0 || centre.x > Screen::width() || centre.y > Screen::height())
                continue;
            auto hits = es->RaycastAll(centre);
            if (hits.empty()) continue;
            for (const Transform* t = hits.front().gameObject->transform(); t; t = t->parent())
                if (t->gameObject() == s->gameObject()) {
                    found.push_back(s->gameObject());
                    break;
                }
        }
        return found;
    }

    GameObject* After(GameObject* from, Key key) {
        EventSystem::current()->SetSelectedGameObject(from);
        PressKey(key);
        return EventSystem::current()->currentSelectedGameObject();
    }

    static bool InStrip(const GameObject* go) {
        for (const Transform* t = go->transform(); t; t = t->parent())
            if (t->GetComponent<MoveablePanel>() || t->GetComponent<ScrollRectSnapping>()) return true;
        return false;
    }

    /// Where each arrow leads from each control, gathered first so the walk itself is plain.
    std::map<GameObject*, std::vector<GameObject*>> Moves(const std::vector<GameObject*>& controls) {
        std::map<GameObject*, std::vector<GameObject*>> moves;
        std::vector<GameObject*> open = controls;
        while (!open.empty()) {
            GameObject* from = open.back();
            open.pop_back();
            if (moves.count(from)) continue;
            auto& next = moves[from];
            for (Key k : kArrows) {
                // Left and Right on a strip turn it to another tile, which may lock the controls
                // under it: the walk goes on from the strip as it was.
                if ((k == Key::Left || k == Key::Right) && InStrip(from)) continue;
                if (GameObject* to = After(from, k); to && to != from) {
                    next.push_back(to);
                    if (!moves.count(to)) open.push_back(to);
                }
            }
        }
        return moves;
    }

    static std::set<GameObject*> ReachedFrom(GameObject* start,
                                             const std::map<GameObject*, std::vector<GameObject*>>& moves) {
        std::set<GameObject*> seen{start};
        std::vector<GameObject*> open{start};
        while (!open.empty()) {
            GameObject* at = open.back();
            open.pop_back();
            auto it = moves.find(at);
            if (it == moves.end()) continue;
            for (GameObject* to : it->second)
                if (seen.insert(to).second) open.push_back(to);
        }
        return seen;
    }

    /// A control counts as reached when the selection lands on it or on the strip that holds it.
    static bool Covers(const std::set<GameObject*>& reached, const GameObject* control) {
        for (const Transform* t = control->transform(); t; t = t->parent())
            if (reached.count(t->gameObject())) return true;
        return false;
    }

    void ExpectEveryControlReachedFromEveryOther(const std::string& screen) {
        const std::vector<GameObject*> controls = Clickable();
        ASSERT_GE(controls.size(), 2u) << screen;
        const auto moves = Moves(controls);
        for (GameObject* from : controls) {
            const auto reached = ReachedFrom(from, moves);
            for (GameObject* to : controls)
                EXPECT_TRUE(Covers(reached, to))
                    << screen << ": " << Where(to) << " cannot be reached from " << Where(from);
        }
    }

    void OpenMenu() {
        tabs = OpenMainMenu();
        ASSERT_NE(tabs, nullptr);
    }
    MenuTabs* tabs = nullptr;
};
}  // namespace

TEST_F(KeyboardReach, EveryMenuTab) {
    OpenMenu();
    for (size_t i = 0; i < tabs->tabButtons.size(); ++i) {
        Click(tabs->tabButtons[i].get());
        Frames(120);  // panels slid in, the garage's bike on its stand
        ExpectEveryControlReachedFromEveryOther(tabs->tabButtons[i]->name);
        if (auto* bar = FindObjectOfType<GarageCategoryBar>())
            for (size_t k = 1; k < bar->buttons.size(); ++k) {
                bar->buttons[k]->Press();
                Frames(60);
                ExpectEveryControlReachedFromEveryOther("garage shop " + std::to_string(k));
            }
    }
}

TEST_F(KeyboardReach, TheResultsScreen) {
    RiderPositions order;
    for (int id : {2, 0, 1}) {
        order.riders.push_back(id);
        order.allUserInfo.push_back(RiderDetail{id, "Rider", "03:12:481", "01:02:907", 5600, 190, true});
    }
    PlayerPrefs::SetString(RiderPositions::kPrefKey, ToJsonText(order));
    ASSERT_TRUE(SceneManager::LoadSceneNow("ResultMenu"));
    Frames(60 * 8);  // the rows, the rewards and the announcements are in
    ExpectEveryControlReachedFromEveryOther("results");
}

TEST_F(KeyboardReach, TheMenusQuitQuestion) {
    OpenMenu();
    PressKey(Key::Escape);
    Frames(30);
    ExpectEveryControlReachedFromEveryOther("quit question");
}

TEST_F(KeyboardReach, TheHomeScreen) {
    StartGame();
    Frames(30);
    ExpectEveryControlReachedFromEveryOther("home");
}

TEST_F(KeyboardReach, ThePausePanel) {
    PauseRace("TrackValley");
    ASSERT_TRUE(MotocrossUIRaceManager::instance && MotocrossUIRaceManager::instance->IsPaused());
    Frames(30);
    ExpectEveryControlReachedFromEveryOther("pause panel");
}
