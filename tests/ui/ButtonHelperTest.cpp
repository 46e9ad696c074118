/*
 * Drives a bar of three tabs through real clicks and direct calls, and checks which tab actions
 * fire and how the tabs change size and colour. A click goes from the button to
 * ButtonHelper::OnClick(), which runs the tab's action and the menu-change event; the fixture
 * records both. Enabling the bar starts a delayed selection of tab 0, so tests run 35 frames
 * before they act.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTestHelpers.h"
#include "ui/ButtonHelper.h"

using namespace uitest;

namespace {
// A three-tab bar along the top; each tab's button calls OnClick(i) as a scene binds it.
class ButtonHelperTest : public UiWorldTest {
protected:
    void SetUp() override {
        UiWorldTest::SetUp();
        GameObject* bar = GameObject::Create("Bar");
        bar->transform()->SetParent(canvas->transform(), false);
        bar->AddComponent<RectTransform>();
        // The bar is inactive while it is wired, so the helper does not start before its lists are
        // filled.
        bar->SetActive(false);
        helper = bar->AddComponent<ButtonHelper>();
        helper->useColor = true;
        helper->maxLength = 500;
        helper->buttonActions.resize(3);  // before listeners: copies of an event keep only scene bindings
        for (int i = 0; i < 3; ++i) {
            // Tabs are centred 600 apart and 300 wide. One grown to 500 still ends 200 short of
            // its neighbour, so clicks stay unambiguous.
            Image* img = MakeImage(bar, "Tab" + std::to_string(i), {-600.0f + 600 * i, 400}, {300, 120});
            Text* label = MakeRect(img->gameObject(), "Label", {0, 0}, {1, 1}, {0, 0}, {0, 0})
                              ->gameObject()
                              ->AddComponent<Text>();
            // The label covers the whole tab; without this it could take the click meant for the
            // button's image.
            label->raycastTarget = false;
            img->gameObject()->AddComponent<Button>()->onClick.AddListener([this, i] { helper->OnClick(i); });
            helper->buttons.push_back(img->rectTransform());
            helper->texts.push_back(label);
            helper->buttonImages.push_back(img);
            helper->minLengths.push_back(300);
            helper->buttonActions[size_t(i)].AddListener([this, i] { actions.push_back(i); });
        }
        helper->onChangeMenu.AddListener([this] { ++changes; });
        bar->SetActive(true);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Uses the tab's world position as the click point on the screen.
    Vector2 TabOnScreen(int i) const {
        Vector3 p = helper->buttons[size_t(i)]->transform()->position();
        return {p.x, p.y};
    }
    ButtonHelper* helper = nullptr;
    std::vector<int> actions;
    int changes = 0;
};
}  // namespace

TEST_F(ButtonHelperTest, FirstTabIsSelectedHalfASecondAfterEnable) {
    // The two checks bracket the delay: nothing after 25 frames, tab 0 selected by frame 35.
    Frames(25);
    EXPECT_TRUE(actions.empty());
    Frames(10);
    EXPECT_EQ(actions, (std::vector<int>{0}));
    EXPECT_EQ(helper->lastIndex, 0);
}

TEST_F(ButtonHelperTest, SelectedTabGrowsAndRecoloursAndClickingItAgainDoesNothing) {
    Frames(35);
    Click(TabOnScreen(2));
    // Size and colour move gradually, so they get time to settle before being measured.
    Frames(120);
    EXPECT_EQ(actions, (std::vector<int>{0, 2}));
    // The automatic selection of tab 0 counts as a change too.
    EXPECT_EQ(changes, 2);
    EXPECT_NEAR(helper->buttons[2]->sizeDelta().x, 500, 1);
    EXPECT_NEAR(helper->buttons[0]->sizeDelta().x, 300, 1);
    EXPECT_NEAR(helper->buttons[2]->sizeDelta().y, 120, 1e-3f);  // the other side is kept
    // Light text on a dark background for the selected tab, the reverse for the others.
    EXPECT_NEAR(helper->texts[2]->color.r, 1, 0.01f);
    EXPECT_NEAR(helper->buttonImages[2]->color.r, 0, 0.01f);
    EXPECT_NEAR(helper->texts[0]->color.r, 0, 0.01f);
    EXPECT_NEAR(helper->buttonImages[0]->color.r, 1, 0.01f);

    Click(TabOnScreen(2));
    helper->OnClick(2);
    EXPECT_EQ(actions, (std::vector<int>{0, 2}));
    EXPECT_EQ(changes, 2);
}

TEST_F(ButtonHelperTest, ReEnablingStartsOverAtTabZeroAndUnknownTabsAreIgnored) {
    Frames(35);
    helper->OnClick(1);
    // An index past the end or below zero fires no action.
    helper->OnClick(7);
    helper->OnClick(-1);
    EXPECT_EQ(actions, (std::vector<int>{0, 1}));
    helper->gameObject()->SetActive(false);
    // Tab 0 fires again although tab 1 was selected before: enabling forgets the last choice and
    // restarts the delay.
    helper->gameObject()->SetActive(true);
    Frames(35);
    EXPECT_EQ(actions, (std::vector<int>{0, 1, 0}));
}
