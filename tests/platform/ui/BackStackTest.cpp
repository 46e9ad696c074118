/*
 * Checks which registered handler receives a back press. Tests push callbacks with an owner and a
 * priority, then press Escape or call BackStack::Back, and read from the shared log who was asked
 * and in what order. A callback returning true ends the search, and false passes the press on.
 */
#include <gtest/gtest.h>

#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/ui/BackStack.h"
#include "platform/ui/UiTestHelpers.h"

using namespace uitest;

namespace {
class BackStackTest : public UiWorldTest {
protected:
    // Gives each handler an object of its own, so that a test can deactivate or destroy one owner
    // without touching the others.
    Component* Owner(const std::string& name) {
        return GameObject::Create(name)->AddComponent<RectTransform>();
    }
    std::vector<std::string> log;
};
}  // namespace

TEST_F(BackStackTest, HighestPriorityThenNewestTakesEscapeOnce) {
    BackHandler scene, panel, popupA, popupB;
    // The comma expression records the call first and then returns true, which uses up the press.
    scene.Push(Owner("scene"), BackPriority::Scene, [&] { return log.push_back("scene"), true; });
    popupA.Push(Owner("a"), BackPriority::Popup, [&] { return log.push_back("a"), true; });
    popupB.Push(Owner("b"), BackPriority::Popup, [&] { return log.push_back("b"), true; });
    // Pushed last but with a lower priority than the popups, so being newest must not be enough to
    // win.
    panel.Push(Owner("panel"), BackPriority::Panel, [&] { return log.push_back("panel"), true; });
    PressKey(Key::Escape);
    EXPECT_EQ(log, (std::vector<std::string>{"b"}));
    popupB.Remove();
    popupA.Remove();
    PressKey(Key::Escape);
    EXPECT_EQ(log.back(), "panel");
}

TEST_F(BackStackTest, DeclinedInactiveAndDestroyedHandlersPassItOn) {
    BackHandler scene, shy, hidden, gone;
    scene.Push(Owner("scene"), BackPriority::Scene, [&] { return log.push_back("scene"), true; });
    shy.Push(Owner("shy"), BackPriority::Panel, [&] { return log.push_back("shy"), false; });
    Component* h = Owner("hidden");
    hidden.Push(h, BackPriority::Popup, [&] { return log.push_back("hidden"), true; });
    h->gameObject()->SetActive(false);
    Component* g = Owner("gone");
    gone.Push(g, BackPriority::Popup, [&] { return log.push_back("gone"), true; });
    // Destroyed at once, so the owner is already gone when the key is pressed while its handler
    // object still exists.
    DestroyImmediate(g->gameObject());
    PressKey(Key::Escape);
    EXPECT_EQ(log, (std::vector<std::string>{"shy", "scene"}));
}

TEST_F(BackStackTest, HandlerLeavesWithItsOwnerAndCodeCanPressBack) {
    int backs = 0;
    {
        // The inner scope ends the handler's life, which takes it off the stack without a call to
        // Remove.
        BackHandler temporary;
        temporary.Push(Owner("t"), BackPriority::Scene, [&] { return ++backs, true; });
        EXPECT_TRUE(BackStack::Back());
    }
    EXPECT_FALSE(BackStack::Back());
    EXPECT_EQ(backs, 1);
}
