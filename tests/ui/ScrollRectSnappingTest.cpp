/*
 * Drives a snapping tab strip with simulated pointer, keys and wheel, and checks which tab comes
 * to rest on the centre marker. The scroll view moves the content while the pointer holds it; its
 * drag start and end are passed to the snapper, which takes over on release, brings the nearest
 * tab to the marker and reports the index. Build has to come before any input, since it creates
 * the tabs and lets the strip settle. The last test runs the second snapper by itself, with no
 * pointer, and looks at how far its tabs shift.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiTestHelpers.h"
#include "ui/ScrollRectSnapping.h"

using namespace uitest;

namespace {
constexpr float kTab = 400, kGap = 40, kPitch = kTab + kGap;
const Vector2 kCentre(960, 540);

// A horizontal scroll view across the screen whose drag start and end drive the snapper, as a
// scene binds them. Tab j sits kPitch * j right of the centre marker at content x 0; the side
// marker is 700 px left of the centre.
class ScrollRectSnappingTest : public UiWorldTest {
protected:
    void SetUp() override {
        UiWorldTest::SetUp();
        Image* view = MakeImage(canvas, "View", {0, 0}, {1920, 400});
        // The pivot is the left edge and the anchor is the view's centre, so at x 0 the strip
        // begins at the centre and the middle of tab 0 lies kTab / 2 = 200 px to the right. The
        // markers include the same 200 px, which makes content x -kPitch * j the resting place of
        // tab j.
        content = MakeRect(view->gameObject(), "Content", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                           {5 * kPitch, kTab}, {0, 0.5f});
        content->gameObject()->AddComponent<HorizontalLayoutGroup>()->spacing = kGap;
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        scroll->content = content;
        scroll->vertical = false;
        // Unrestricted movement and no inertia keep the scroll view from moving the content by
        // itself after release, so the resting place is the snapper's work.
        scroll->movementType = MovementType::Unrestricted;
        scroll->inertia = false;
        snapper = view->gameObject()->AddComponent<ScrollRectSnapping>();
        snapper->container = content;
        snapper->centerPoint =
            MakeRect(view->gameObject(), "Centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {kTab / 2, 0}, {1, 1})
                ->transform();
        snapper->sidePoint =
            MakeRect(view->gameObject(), "Side", {0.5f, 0.5f}, {0.5f, 0.5f}, {kTab / 2 - 700, 0}, {1, 1})
                ->transform();
        scroll->onBeginDrag.AddListener([this] { snapper->IsDragging(true); });
        scroll->onEndDrag.AddListener([this] { snapper->IsDragging(false); });
        snapper->onUpdateIndex.AddListener([this](int i) { reported.push_back(i); });
    }
    void Build(int n) {
        std::vector<Transform*> tabs;
        for (int j = 0; j < n; ++j)
            tabs.push_back(MakeImage(content->gameObject(), "Tab" + std::to_string(j), {0, 0}, {kTab, 300})
                               ->transform());
        snapper->SetupSnapper(tabs);
        Settle();
    }
    // Ninety frames, 1.5 s at 60 a second, give the glide time to end. The positions are still
    // compared with a tolerance of 1 px.
    void Settle() {
        for (int i = 0; i < 90; ++i) Frame();
    }
    // The press gets a frame of its own at the centre, so the movement after it counts as a drag
    // from there. The pointer then moves in equal steps, for example -980 over 20 frames is 49 px
    // a frame, and ends exactly at the full distance. The last frame delivers the release, which
    // ends the drag for the snapper.
    void Drag(Vector2 by, int frames) {
        Input::SetMousePosition(kCentre);
        Input::SetMouseButton(0, true);
        Frame();
        for (int i = 1; i <= frames; ++i) {
            Input::SetMousePosition(kCentre + by * (float(i) / float(frames)));
            Frame();
        }
        Input::SetMouseButton(0, false);
        Frame();
    }
    float ContentX() const { return content->anchoredPosition().x; }
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
    ScrollRectSnapping* snapper = nullptr;
    std::vector<int> reported;
};
}  // namespace

TEST_F(ScrollRectSnappingTest, ReleasedDragSnapsTheNearestTabToTheCentre) {
    Build(5);
    EXPECT_FLOAT_EQ(snapper->dis, kPitch);
    // Tab 2 goes from 880 to 880 - 980 = -100 and tab 3 from 1320 to 340, so tab 2 is nearest and
    // the content has to settle at -880.
    Drag({-980, 0}, 20);  // tab 2 ends 100 px from the marker
    EXPECT_FALSE(snapper->isDragging);
    Settle();
    EXPECT_EQ(snapper->closestIndex, 2);
    EXPECT_NEAR(ContentX(), -2 * kPitch, 1);
    EXPECT_EQ(reported.back(), 2);
    // Centred tab 0.9, far tabs 0.8; tabs past the side marker fade out.
    Transform* t2 = snapper->tabs[2].get();
    EXPECT_NEAR(t2->localScale().x, 0.9f, 1e-3f);
    EXPECT_NEAR(snapper->tabs[4]->localScale().x, 0.8f, 1e-3f);
    // Tab 4 is as far from the centre as tab 0, but on the right, so it stays opaque: distance
    // alone does not fade a tab.
    EXPECT_FLOAT_EQ(snapper->canvasGroups[4]->alpha, 1);
    EXPECT_FLOAT_EQ(snapper->canvasGroups[0]->alpha, 0);  // 880 px left of the centre
}

TEST_F(ScrollRectSnappingTest, WhileDraggingTheContentIsLeftToThePointer) {
    Build(5);
    Input::SetMousePosition(kCentre);
    Input::SetMouseButton(0, true);
    Frame();
    // Ten steps of 30 px pull the strip 300 px left. Tab 0 is then at -300 and tab 1 at 440 - 300
    // = 140, so the release must choose tab 1.
    for (int i = 1; i <= 10; ++i) {
        Input::SetMousePosition(kCentre - Vector2(30.0f * i, 0));
        Frame();
    }
    EXPECT_TRUE(snapper->isDragging);
    float held = ContentX();
    // The pointer holds still but stays down; a snapper that ignored the drag would pull the
    // content away during these frames.
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_FLOAT_EQ(ContentX(), held);
    Input::SetMouseButton(0, false);
    Settle();
    EXPECT_EQ(snapper->closestIndex, 1);
}

TEST_F(ScrollRectSnappingTest, OneTabStaysAtTheOriginAndReportsZero) {
    Build(1);
    // dis is the distance between neighbouring tabs, and a single tab has no neighbour.
    EXPECT_FLOAT_EQ(snapper->dis, 0);
    Drag({-600, 0}, 10);
    Settle();
    EXPECT_NEAR(ContentX(), 0, 1);
    ASSERT_FALSE(reported.empty());
    for (int i : reported) EXPECT_EQ(i, 0);
}

TEST_F(ScrollRectSnappingTest, ArrowsAndWheelStepOneTab) {
    Build(5);
    // Arrow keys go to the selected object, so without this selection the presses below would not
    // reach the snapper.
    ASSERT_EQ(EventSystem::current()->currentSelectedGameObject(), snapper->gameObject());
    PressKey(Key::Right);
    // Pressed without settling in between: the second step has to add to the first while the strip
    // may still be gliding.
    PressKey(Key::Right);
    Settle();
    EXPECT_EQ(snapper->closestIndex, 2);
    PressKey(Key::Left);
    Settle();
    EXPECT_EQ(snapper->closestIndex, 1);
    Input::SetMousePosition(kCentre);
    // A negative wheel step goes the same way as Right, here from tab 1 to tab 2.
    Input::AddMouseScroll({0, -1});
    Frame();
    Settle();
    EXPECT_EQ(snapper->closestIndex, 2);
    for (int i = 0; i < 5; ++i) PressKey(Key::Right);  // stops at the last tab
    Settle();
    EXPECT_EQ(snapper->closestIndex, 4);
}

TEST(ScrollRectSnapping2Test, TabsDropAsTheyLeaveTheCentre) {
    // This plain TEST has no fixture world, so the engine must exist before any object is made.
    Engine engine;
    GameObject* canvas = MakeCanvas();
    RectTransform* content =
        MakeRect(canvas, "Content", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {3 * kPitch, kTab}, {0, 0.5f});
    content->gameObject()->AddComponent<HorizontalLayoutGroup>()->spacing = kGap;
    auto* snapper = canvas->AddComponent<ScrollRectSnapping2>();
    snapper->container = content;
    snapper->centerPoint =
        MakeRect(canvas, "Centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {kTab / 2, 0}, {1, 1})->transform();
    std::vector<RectTransform*> inner;
    // The layout group places the cells and the snapper shifts the tab inside a cell. With the two
    // working on different transforms, neither overwrites the other.
    for (int j = 0; j < 3; ++j) {
        RectTransform* cell = MakeRect(content->gameObject(), "Cell", {0, 1}, {0, 1}, {0, 0}, {kTab, 300});
        inner.push_back(MakeRect(cell->gameObject(), "Tab", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {kTab, 300}));
        snapper->tabs.push_back(inner.back()->transform());
    }
    for (int i = 0; i < 30; ++i) engine.Frame(1 / 60.0f);
    EXPECT_NEAR(inner[0]->anchoredPosition().y, 0, 1);        // on the centre
    EXPECT_NEAR(inner[1]->anchoredPosition().y, 200, 1e-3f);  // 440 px away: past 400, the whole drop
    EXPECT_NEAR(inner[2]->anchoredPosition().y, 200, 1e-3f);
    // The shift is vertical, so x must stay untouched.
    EXPECT_FLOAT_EQ(inner[2]->anchoredPosition().x, 0);
}
