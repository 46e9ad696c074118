/*
 * Checks the geometry of UI rectangles: canvas scaling, anchors and pivots, conversion to and from
 * transform positions, layout groups and mask clips. Expected corners are worked out by hand in
 * screen pixels, with the origin at the bottom left. Plain rectangle changes are visible at once,
 * whereas layout groups place their children during a frame or a call to
 * Canvas::ForceUpdateCanvases. A test that changes a layout must therefore run one of these before
 * it measures.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Screen.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTestHelpers.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "platform/ui/detail/UISystem.h"

using namespace uitest;

namespace {
class RectTransformTest : public ::testing::Test {
protected:
    // The screen size is static state shared by all tests, so it is reset on both sides: a
    // resolution set by one test must not reach the next.
    void SetUp() override { Screen::Reset(); }
    void TearDown() override { Screen::Reset(); }
    // Corner 0 is the bottom left and corner 2 the top right. These two describe the rectangle
    // fully as long as it is not rotated.
    static void ExpectCorners(const RectTransform* rt, Vector2 min, Vector2 max) {
        auto c = rt->GetWorldCorners();
        EXPECT_NEAR(c[0].x, min.x, 1e-2f);
        EXPECT_NEAR(c[0].y, min.y, 1e-2f);
        EXPECT_NEAR(c[2].x, max.x, 1e-2f);
        EXPECT_NEAR(c[2].y, max.y, 1e-2f);
    }
    Engine engine;
};
}  // namespace

TEST_F(RectTransformTest, CanvasCoversTheScreenAtItsScale) {
    struct Case {
        int w, h;
        // A match of 0 scales by width and 1 by height. At 2400 x 1080 the width gives 2400 / 1920
        // = 1.25 and the height 1080 / 1080 = 1.
        float match, scale;
    } cases[] = {{1920, 1080, 0, 1}, {960, 540, 0, 0.5f}, {2400, 1080, 1, 1}, {2400, 1080, 0, 1.25f}};
    GameObject* canvas = MakeCanvas();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        Screen::SetResolution(c.w, c.h);
        canvas->GetComponent<CanvasScaler>()->matchWidthOrHeight = c.match;
        auto* rt = canvas->GetComponent<RectTransform>();
        EXPECT_NEAR(canvas->GetComponent<Canvas>()->scaleFactor(), c.scale, 1e-4f);
        ExpectCorners(rt, {0, 0}, {float(c.w), float(c.h)});
        // The canvas size is in its own units, not pixels: 960 pixels at scale 0.5 are still 1920
        // units.
        EXPECT_NEAR(rt->size().x, c.w / c.scale, 1e-2f);
    }
}

TEST_F(RectTransformTest, AnchoredLayoutThroughNestedRectangles) {
    GameObject* canvas = MakeCanvas();
    // Top-right corner panel, 10 units in from both edges.
    RectTransform* panel = MakeRect(canvas, "panel", {1, 1}, {1, 1}, {-10, -10}, {400, 200}, {1, 1});
    ExpectCorners(panel, {1510, 870}, {1910, 1070});
    // Stretched inside the panel with a 20 unit margin.
    RectTransform* inner = MakeRect(panel->gameObject(), "inner", {0, 0}, {1, 1}, {0, 0}, {-40, -40});
    ExpectCorners(inner, {1530, 890}, {1890, 1050});
    EXPECT_EQ(inner->rect().size(), Vector2(360, 160));
    // Bottom-left of the inner rectangle.
    RectTransform* icon = MakeRect(inner->gameObject(), "icon", {0, 0}, {0, 0}, {5, 5}, {50, 50}, {0, 0});
    ExpectCorners(icon, {1535, 895}, {1585, 945});

    // Half the screen: everything scales, the layout holds.
    Screen::SetResolution(960, 540);
    ExpectCorners(icon, {767.5f, 447.5f}, {792.5f, 472.5f});
    Screen::SetResolution(1920, 1080);

    // The parent grows: anchored children follow, their anchored positions stay.
    panel->SetSizeDelta({600, 200});
    ExpectCorners(inner, {1330, 890}, {1890, 1050});
    EXPECT_EQ(icon->anchoredPosition(), Vector2(5, 5));
    ExpectCorners(icon, {1335, 895}, {1385, 945});
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheAnchoredPosition) {
    GameObject* canvas = MakeCanvas();
    RectTransform* rt = MakeRect(canvas, "a", {0, 0}, {0, 0}, {100, 100}, {50, 50});
    Vector3 lp = rt->transform()->localPosition();
    // Moves the plain transform behind the rectangle's back. The anchored position has to take up
    // the same offset: 100 + 30 and 100 - 20.
    rt->transform()->SetLocalPosition(lp + Vector3(30, -20, 0));
    EXPECT_EQ(rt->anchoredPosition(), Vector2(130, 80));
    ExpectCorners(rt, {105, 55}, {155, 105});
}

TEST_F(RectTransformTest, RectangleAddedToAPlacedObjectKeepsItsPlace) {
    GameObject* canvas = MakeCanvas();
    GameObject* go = GameObject::Create("late");
    go->transform()->SetParent(canvas->transform(), false);
    go->transform()->SetLocalPosition(Vector3(40, 50, 0));
    // Added after the object was placed, so the rectangle must derive its anchored position from
    // the transform and not reset the transform to zero.
    auto* rt = go->AddComponent<RectTransform>();
    EXPECT_EQ(rt->anchoredPosition(), Vector2(40, 50));
    EXPECT_EQ(go->transform()->localPosition(), Vector3(40, 50, 0));
}

TEST_F(RectTransformTest, ReparentingKeepsTheWorldPlace) {
    GameObject* canvas = MakeCanvas();
    RectTransform* left = MakeRect(canvas, "left", {0, 0.5f}, {0, 0.5f}, {200, 0}, {300, 300});
    RectTransform* right = MakeRect(canvas, "right", {1, 0.5f}, {1, 0.5f}, {-200, 0}, {300, 300});
    RectTransform* item = MakeRect(left->gameObject(), "item", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    ExpectCorners(item, {195, 535}, {205, 545});
    // With true the world position is kept, so the anchored position has to change. The item stays
    // at x = 200 while its new parent's centre is at 1920 - 200 = 1720.
    item->transform()->SetParent(right->transform(), true);
    ExpectCorners(item, {195, 535}, {205, 545});
    EXPECT_EQ(item->anchoredPosition(), Vector2(200 - 1720, 0));
}

TEST_F(RectTransformTest, ScreenPointsHitOnlyInsideAndFollowRotation) {
    GameObject* canvas = MakeCanvas();
    RectTransform* bar = MakeRect(canvas, "bar", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 20});
    // The bar covers x 760 to 1160 and y 530 to 550, so 1150 is just inside and y = 555 in the
    // next check is just above.
    EXPECT_TRUE(bar->ContainsScreenPoint({960 + 190, 540}));
    EXPECT_FALSE(bar->ContainsScreenPoint({960, 540 + 15}));
    bar->transform()->SetLocalEulerAngles({0, 0, 90});  // now tall and thin
    EXPECT_FALSE(bar->ContainsScreenPoint({960 + 190, 540}));
    EXPECT_TRUE(bar->ContainsScreenPoint({960, 540 + 190}));
    // After a quarter turn the bar's own x axis points up the screen, so 100 pixels above the
    // centre is 100 along local x.
    EXPECT_NEAR(bar->ScreenToLocal({960, 540 + 100}).x, 100, 1e-3f);
}

TEST_F(RectTransformTest, HorizontalLayoutPlacesChildrenInSiblingOrder) {
    GameObject* canvas = MakeCanvas();
    RectTransform* row = MakeRect(canvas, "row", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1000, 200});
    auto* layout = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    layout->spacing = 20;
    layout->padding.left = 10;
    // The children start on top of each other in the middle of the row, so the positions checked
    // below can come only from the layout.
    RectTransform* a = MakeRect(row->gameObject(), "a", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    RectTransform* b = MakeRect(row->gameObject(), "b", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    RectTransform* c = MakeRect(row->gameObject(), "c", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    engine.Frame(0.02f);
    // Row spans x 460..1460; tiles from its left edge + padding, 120 apart, top-aligned.
    ExpectCorners(a, {470, 540}, {570, 640});
    ExpectCorners(b, {590, 540}, {690, 640});
    ExpectCorners(c, {710, 540}, {810, 640});

    c->transform()->SetAsFirstSibling();
    // An inactive child takes up no slot, so a follows c directly in second place.
    b->gameObject()->SetActive(false);
    Canvas::ForceUpdateCanvases();
    ExpectCorners(c, {470, 540}, {570, 640});
    ExpectCorners(a, {590, 540}, {690, 640});

    layout->childAlignment = TextAnchor::MiddleCenter;
    Canvas::ForceUpdateCanvases();
    // Two tiles and a gap (220) centred in the 990 units right of the padding.
    ExpectCorners(c, {470 + 385, 490}, {570 + 385, 590});
}

TEST_F(RectTransformTest, VerticalLayoutWithFitterGrowsWithItsChildren) {
    GameObject* canvas = MakeCanvas();
    // Starts only 10 units high, so the height checked below has to come from the fitter. The
    // pivot at the top left keeps the top edge at 1080 while the list grows downwards.
    RectTransform* list = MakeRect(canvas, "list", {0, 1}, {0, 1}, {0, 0}, {300, 10}, {0, 1});
    auto* layout = list->gameObject()->AddComponent<VerticalLayoutGroup>();
    layout->spacing = 5;
    auto* fit = list->gameObject()->AddComponent<ContentSizeFitter>();
    fit->verticalFit = FitMode::PreferredSize;
    for (int i = 0; i < 4; ++i) MakeRect(list->gameObject(), "row", {0, 1}, {0, 1}, {0, 0}, {300, 50});
    RectTransform* skipped = MakeRect(list->gameObject(), "overlay", {0, 1}, {0, 1}, {0, 0}, {300, 50});
    // The fifth row must not count: with it the height would be 5 * 50 + 4 * 5 = 270 instead of
    // 215.
    skipped->gameObject()->AddComponent<LayoutElement>()->ignoreLayout = true;
    engine.Frame(0.02f);
    EXPECT_FLOAT_EQ(list->rect().height, 4 * 50 + 3 * 5);
    // The fourth row begins after three rows and three gaps, 3 * 55 = 165 below the top, and ends
    // at 215, level with the bottom of the list.
    ExpectCorners(list->transform()->GetChild(3)->GetComponent<RectTransform>(), {0, 1080 - 215},
                  {300, 1080 - 165});
}

TEST_F(RectTransformTest, GridLayoutWrapsRowsAndColumns) {
    GameObject* canvas = MakeCanvas();
    RectTransform* grid = MakeRect(canvas, "grid", {0, 1}, {0, 1}, {0, 0}, {350, 600}, {0, 1});
    auto* layout = grid->gameObject()->AddComponent<GridLayoutGroup>();
    // Replaces the children's own size of 1 x 1.
    layout->cellSize = {100, 50};
    layout->spacing = {10, 20};
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i)
        cells.push_back(MakeRect(grid->gameObject(), "cell", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1, 1}));
    Canvas::ForceUpdateCanvases();
    // Three 100-unit cells with 10 between fit in 350: rows of three.
    ExpectCorners(cells[0], {0, 1030}, {100, 1080});
    ExpectCorners(cells[2], {220, 1030}, {320, 1080});
    // The fourth cell would need 430 units in the first row, so it wraps. The second row starts 50
    // + 20 = 70 below the top, at 1010.
    ExpectCorners(cells[3], {0, 960}, {100, 1010});
    // Three columns and two rows: 3 * 100 + 2 * 10 = 320 by 2 * 50 + 20 = 120. The unused width of
    // the 350 unit grid is not included.
    EXPECT_EQ(layout->PreferredSize(), Vector2(320, 120));

    // Now fills downwards with two rows to a column, so cell 1 goes below cell 0 and cell 2 opens
    // the second column at x = 110.
    layout->startAxis = 1;
    layout->constraint = GridConstraint::FixedRowCount;
    layout->constraintCount = 2;
    Canvas::ForceUpdateCanvases();
    ExpectCorners(cells[1], {0, 960}, {100, 1010});  // columns first
    ExpectCorners(cells[2], {110, 1030}, {210, 1080});
}

TEST_F(RectTransformTest, MasksGiveTheRendererTheirScreenClip) {
    GameObject* canvas = MakeCanvas();
    RectTransform* view = MakeRect(canvas, "view", {0, 0}, {0, 0}, {300, 300}, {400, 200});
    RectTransform* inner = MakeRect(view->gameObject(), "inner", {0, 0}, {0, 0}, {300, 100}, {300, 300});
    // Lies around (250, 150), which is below the view's lower edge at 200. The clip returned
    // describes the masks above the leaf and does not depend on whether the leaf is inside them.
    RectTransform* leaf = MakeRect(inner->gameObject(), "leaf", {0, 0}, {0, 0}, {0, 0}, {10, 10});
    Rect clip;
    // False means that no ancestor clips.
    EXPECT_FALSE(RectMask2D::ScreenClipFor(leaf->gameObject(), clip));
    view->gameObject()->AddComponent<RectMask2D>();
    ASSERT_TRUE(RectMask2D::ScreenClipFor(leaf->gameObject(), clip));
    // The view is centred on (300, 300) and measures 400 x 200, which gives 100 to 500 by 200 to
    // 400.
    EXPECT_EQ(clip.min(), Vector2(100, 200));
    EXPECT_EQ(clip.max(), Vector2(500, 400));
    inner->gameObject()->AddComponent<RectMask2D>();  // 250..550 x 150..450: the overlap remains
    ASSERT_TRUE(RectMask2D::ScreenClipFor(leaf->gameObject(), clip));
    EXPECT_EQ(clip.min(), Vector2(250, 200));
    EXPECT_EQ(clip.max(), Vector2(500, 400));
}

TEST_F(RectTransformTest, LaidOutChildMovedByCodeStaysUntilTheLayoutChanges) {
    GameObject* canvas = MakeCanvas();
    RectTransform* row = MakeRect(canvas, "row", {0, 0}, {0, 0}, {500, 500}, {1000, 100}, {0, 0});
    row->gameObject()->AddComponent<HorizontalLayoutGroup>()->spacing = 10;
    RectTransform* a = MakeRect(row->gameObject(), "a", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    RectTransform* b = MakeRect(row->gameObject(), "b", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    engine.Frame(0.02f);
    Vector2 placed = b->anchoredPosition();
    // An entrance animation slides the tile; the layout leaves it alone.
    b->transform()->SetLocalPosition(b->transform()->localPosition() + Vector3(0, -40, 0));
    // Several frames, because a layout that placed its children again in any of them would undo
    // the move.
    for (int i = 0; i < 3; ++i) engine.Frame(0.02f);
    EXPECT_EQ(b->anchoredPosition(), placed + Vector2(0, -40));
    // A new sibling order is a layout change: both tiles are placed again.
    b->transform()->SetAsFirstSibling();
    engine.Frame(0.02f);
    // Laid-out children are anchored to the row's top left corner, so a 100 x 100 tile in first
    // place has its centre at (50, -50). The second follows at 100 + 10 + 50 = 160. The earlier
    // shift of -40 is gone.
    EXPECT_EQ(b->anchoredPosition(), Vector2(50, -50));
    EXPECT_EQ(a->anchoredPosition(), Vector2(160, -50));
}
