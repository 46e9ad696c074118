#include <gtest/gtest.h>

#include <cmath>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/UiTestHelpers.h"
#include "ui/MoveablePanel.h"
#include "ui/SelectableTab.h"

using namespace uitest;

namespace {
constexpr float kTile = 400, kGap = 40, kPitch = kTile + kGap;
const Vector2 kCentre(960, 540);

// A five-tile strip across the middle of a 1920 x 1080 screen; tile j sits kPitch * j right of
// the centre marker while the strip rests on tile 0. Presses count between y 340 and 742 pixels.
class MoveablePanelTest : public UiWorldTest {
protected:
    void SetUp() override {
        UiWorldTest::SetUp();
        RectTransform* strip =
            MakeRect(canvas, "Strip", {0.5f, 0.5f}, {0.5f, 0.5f}, {-kTile / 2, 0}, {1920, 400});
        content = MakeRect(strip->gameObject(), "Content", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                           {5 * kPitch, kTile}, {0, 0.5f});
        auto* layout = content->gameObject()->AddComponent<HorizontalLayoutGroup>();
        layout->spacing = kGap;
        RectTransform* marker =
            MakeRect(strip->gameObject(), "Centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {kTile / 2, 0}, {1, 1});
        panel = strip->gameObject()->AddComponent<MoveablePanel>();
        panel->parent = content;
        panel->layoutGroup = layout;
        panel->centerPoint = marker->transform();
        panel->minY = 600;   // 337 px
        panel->maxY = 1320;  // 742 px
        panel->onUpdateIndex.AddListener([this](int i) { reported.push_back(i); });
        Build(5);
    }
    void Build(int n, int start = 0) {
        for (Transform* t : tiles) DestroyImmediate(t->gameObject());
        tiles.clear();
        for (int j = 0; j < n; ++j) {
            Image* img = MakeImage(content->gameObject(), "Tile" + std::to_string(j), {0, 0}, {kTile, 300});
            auto* tab = img->gameObject()->AddComponent<SelectableTab>();
            tab->id = j;
            tab->p = panel;
            tiles.push_back(img->transform());
        }
        LayoutRebuilder::ForceRebuildLayoutImmediate(content);
        panel->SetupSnapper(tiles, start);
        Frame();
    }
    void Down(Vector2 p) {
        Input::SetMousePosition(p);
        Input::SetMouseButton(0, true);
        Frame();
    }
    // Moves the held pointer by `by` in even steps over `frames` frames.
    void DragBy(Vector2 by, int frames) {
        Vector2 from = Input::mousePosition();
        for (int i = 1; i <= frames; ++i) {
            Input::SetMousePosition(from + by * (float(i) / float(frames)));
            Frame();
        }
    }
    void Hold(int frames) {
        for (int i = 0; i < frames; ++i) Frame();
    }
    void Up() {
        Input::SetMouseButton(0, false);
        Frame();
    }
    void Settle() { Hold(90); }
    float ContentX() const { return content->anchoredPosition().x; }
    Vector2 TileOnScreen(int j) const {
        Vector3 p = tiles[size_t(j)]->position();
        return {p.x, p.y};
    }

    RectTransform* content = nullptr;
    MoveablePanel* panel = nullptr;
    std::vector<Transform*> tiles;
    std::vector<int> reported;
};
}  // namespace

TEST_F(MoveablePanelTest, SetUpCentresTheStartTileAtOnceAndClampsItsIndex) {
    Build(5, 3);
    EXPECT_EQ(panel->index, 3);
    EXPECT_FLOAT_EQ(ContentX(), -3 * kPitch);
    EXPECT_NEAR(TileOnScreen(3).x, 960, 0.5f);
    Build(5, 9);  // past the end: the last tile, never a read past the list
    EXPECT_EQ(panel->index, 4);
    Build(5, -2);
    EXPECT_EQ(panel->index, 0);
}

TEST_F(MoveablePanelTest, CentredTileGrowsAndFarTilesStaySmall) {
    Settle();
    EXPECT_NEAR(tiles[0]->localScale().x, 0.9f, 1e-4f);
    EXPECT_NEAR(tiles[2]->localScale().x, 0.8f, 1e-4f);  // 880 units away
    EXPECT_NEAR(tiles[0]->localScale().z, 0.9f, 1e-4f);
}

TEST_F(MoveablePanelTest, FastSwipeMovesExactlyOneTileEvenPastSeveral) {
    Down(kCentre);
    DragBy({-1400, 0}, 8);  // the content follows across about three tiles in 0.13 s
    EXPECT_LT(ContentX(), -2.5f * kPitch);
    Up();
    Settle();
    EXPECT_EQ(panel->index, 1);
    EXPECT_NEAR(ContentX(), -kPitch, 1);
    EXPECT_EQ(reported.back(), 1);
    Down(kCentre);
    DragBy({300, 0}, 5);  // and back to the right
    Up();
    Settle();
    EXPECT_EQ(panel->index, 0);
    Down(kCentre);
    DragBy({300, 0}, 5);  // already on the first tile: stays there
    Up();
    Settle();
    EXPECT_EQ(panel->index, 0);
    EXPECT_NEAR(ContentX(), 0, 1);
}

TEST_F(MoveablePanelTest, SlowDragSnapsToTheNearestTile) {
    Down(kCentre);
    DragBy({-900, 0}, 60);
    Hold(10);  // over 0.7 s: not a swipe
    Up();
    // The content follows once the gesture is classified (89 px of travel): it ends near -811,
    // which leaves tile 2 closest to the marker.
    Settle();
    EXPECT_EQ(panel->index, 2);
    EXPECT_NEAR(ContentX(), -2 * kPitch, 1);
}

TEST_F(MoveablePanelTest, PressOutsideTheBandNeverMovesTheStrip) {
    Down({960, 200});  // below the band
    DragBy({-900, 0}, 6);
    EXPECT_FLOAT_EQ(ContentX(), 0);
    DragBy({0, 340}, 4);  // into the band while held: still not ours
    DragBy({-500, 0}, 4);
    EXPECT_FLOAT_EQ(ContentX(), 0);
    Up();
    Settle();
    EXPECT_EQ(panel->index, 0);
}

TEST_F(MoveablePanelTest, MainlyVerticalDragIsIgnoredUntilRelease) {
    Down(kCentre);
    DragBy({15, 150}, 5);  // 50+ units of travel, under 45 across
    DragBy({-800, 0}, 5);
    EXPECT_FLOAT_EQ(ContentX(), 0);
    Up();
    Settle();
    EXPECT_EQ(panel->index, 0);
}

TEST_F(MoveablePanelTest, TapSelectsAndATapEndingADragDoesNot) {
    Vector2 tile1 = TileOnScreen(1);
    Down(tile1);
    Up();
    Settle();
    EXPECT_EQ(panel->index, 1);
    EXPECT_NEAR(ContentX(), -kPitch, 1);
    // Press on tile 2, drag slowly; the release lands on the same tile, which is no tap.
    Down(TileOnScreen(2));
    DragBy({-120, 0}, 60);
    Hold(10);
    Up();
    Settle();
    EXPECT_EQ(panel->index, 1);
}

TEST_F(MoveablePanelTest, OneTileStripKeepsReportingZero) {
    Build(1);
    reported.clear();
    Down(kCentre);
    DragBy({-600, 0}, 4);
    Up();
    Settle();
    PressKey(Key::Right);
    Settle();
    ASSERT_FALSE(reported.empty());
    for (int i : reported) EXPECT_EQ(i, 0);
}

TEST_F(MoveablePanelTest, EmptyStripIgnoresEveryGesture) {
    Build(0, 2);
    reported.clear();
    Down(kCentre);
    DragBy({-600, 0}, 4);
    Up();
    PressKey(Key::Right);
    PressKey(Key::Return);
    Settle();
    EXPECT_EQ(panel->index, 0);
    EXPECT_TRUE(reported.empty());
}

TEST_F(MoveablePanelTest, ArrowsStepTheFocusedStripAndEnterPressesTheCentredTile) {
    int pressed = -1;
    for (int j = 0; j < 5; ++j)  // the button SelectableTab gave each tile
        tiles[size_t(j)]->gameObject()->GetComponent<Button>()->onClick.AddListener([&, j] { pressed = j; });
    ASSERT_TRUE(panel->hasFocus());  // nothing else wanted it
    PressKey(Key::Right);
    PressKey(Key::Right);
    Settle();
    EXPECT_EQ(panel->index, 2);
    PressKey(Key::Left);
    PressKey(Key::Left);
    PressKey(Key::Left);  // clamps at the first tile
    Settle();
    EXPECT_EQ(panel->index, 0);
    PressKey(Key::Right);
    PressKey(Key::Return);
    EXPECT_EQ(pressed, 1);

    EventSystem::current()->SetSelectedGameObject(canvas);  // focus elsewhere
    PressKey(Key::Right);
    Settle();
    EXPECT_EQ(panel->index, 1);
}

TEST_F(MoveablePanelTest, WheelOverTheBandStepsOneTile) {
    Input::SetMousePosition(kCentre);
    Input::AddMouseScroll({0, -1});
    Frame();
    Settle();
    EXPECT_EQ(panel->index, 1);
    Input::AddMouseScroll({0, 1});
    Frame();
    Settle();
    EXPECT_EQ(panel->index, 0);
    Input::SetMousePosition({960, 100});  // outside the band
    Input::AddMouseScroll({0, -1});
    Frame();
    Settle();
    EXPECT_EQ(panel->index, 0);
}

TEST_F(MoveablePanelTest, TouchesDriveTheStripLikeTheMouse) {
    Input::SetTouches({{0, kCentre, {0, 0}, TouchPhase::Began}});
    Frame();
    for (int i = 1; i <= 5; ++i) {
        Input::SetTouches({{0, kCentre - Vector2(60.0f * i, 0), {-60, 0}, TouchPhase::Moved}});
        Frame();
    }
    Input::SetTouches({{0, kCentre - Vector2(300, 0), {0, 0}, TouchPhase::Ended}});
    Frame();
    Input::SetTouches({});
    Settle();
    EXPECT_EQ(panel->index, 1);
}

TEST_F(MoveablePanelTest, UpAndDownLeaveTheStripForTheControlsAroundItAndComeBack) {
    Button* tab = MakeImage(canvas, "Tab", {0, 420}, {300, 100})->gameObject()->AddComponent<Button>();
    EventSystem& es = *EventSystem::current();
    ASSERT_TRUE(panel->hasFocus());
    PressKey(Key::Up);
    EXPECT_EQ(es.currentSelectedGameObject(), tab->gameObject());
    PressKey(Key::Right);  // the strip no longer hears the arrows
    Settle();
    EXPECT_EQ(panel->index, 0);
    PressKey(Key::Down);  // lands on a tile: the strip takes the focus back
    Frame();
    EXPECT_TRUE(panel->hasFocus());
    PressKey(Key::Right);
    Settle();
    EXPECT_EQ(panel->index, 1);
}
