/*
 * Feeds simulated mouse, touch, wheel and key input to the UI and checks which objects react.
 * Input calls only set state; the event system acts on it when a frame runs, so the helpers pair
 * the two. Hit tests are different: they are asked directly and reflect the current hierarchy
 * without a frame in between. Positions are screen pixels with y pointing up, and the expected
 * hits follow from rectangles placed around the screen centre.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Screen.h"
#include "platform/detail/SceneFileLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiTestHelpers.h"
#include "platform/ui/detail/UISystem.h"

using namespace uitest;

namespace {
// Half of the 1920 x 1080 screen. Elements made with centre anchors and position {0, 0} lie around
// this point.
const Vector2 kCentre(960, 540);

// Records the pointer notifications its object receives.
class PointerProbe : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
    // Notifications in order of arrival, with successive drags merged into one entry.
    std::vector<std::string> events;
    // Keeps one delta for each drag notification, including those merged in events.
    std::vector<Vector2> dragDeltas;
    void OnPointerDown(const PointerEventData&) override { events.push_back("down"); }
    void OnPointerUp(const PointerEventData&) override { events.push_back("up"); }
    void OnPointerClick(const PointerEventData&) override { events.push_back("click"); }
    void OnBeginDrag(const PointerEventData&) override { events.push_back("begin"); }
    void OnDrag(const PointerEventData& e) override {
        // A drag is reported again for further movement. Merging the repeats keeps the expected
        // lists independent of how many moves a test makes.
        if (events.empty() || events.back() != "drag") events.push_back("drag");
        dragDeltas.push_back(e.delta);
    }
    void OnEndDrag(const PointerEventData&) override { events.push_back("end"); }
};

class EventSystemTest : public UiWorldTest {
protected:
    // Position and button are set before the one frame, so the press is seen at p and not at the
    // previous position.
    void MouseDown(Vector2 p) {
        Input::SetMousePosition(p);
        Input::SetMouseButton(0, true);
        Frame();
    }
    void MouseTo(Vector2 p) {
        Input::SetMousePosition(p);
        Frame();
    }
    // Releases wherever the mouse was last put, so a test chooses the release point with MouseTo
    // beforehand.
    void MouseUp() {
        Input::SetMouseButton(0, false);
        Frame();
    }
    void Tap(Vector2 p) {
        MouseDown(p);
        MouseUp();
    }
    // Relies on RaycastAll listing the topmost hit first. Returns null when nothing is hit.
    GameObject* Topmost(Vector2 p) {
        auto hits = EventSystem::current()->RaycastAll(p);
        return hits.empty() ? nullptr : hits.front().gameObject;
    }
};
}  // namespace

TEST_F(EventSystemTest, HitTestingFollowsDrawOrderGroupsAndMasks) {
    Image* back = MakeImage(canvas, "back", {0, 0}, {400, 400});
    Image* front = MakeImage(canvas, "front", {100, 0}, {400, 400});
    EXPECT_EQ(Topmost(kCentre), front->gameObject());  // later sibling on top
    // back spans x 760 to 1160 and front 860 to 1260, so x = 810 lies on back alone. The next
    // point, y = 840, is above both, which end at 740.
    EXPECT_EQ(Topmost(kCentre - Vector2(150, 0)), back->gameObject());
    EXPECT_EQ(Topmost(kCentre + Vector2(0, 300)), nullptr);

    auto* group = front->gameObject()->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;  // lets the pointer through
    EXPECT_EQ(Topmost(kCentre), back->gameObject());
    // Switched back on before the next step, so that raycastTarget is tested by itself.
    group->blocksRaycasts = true;
    front->raycastTarget = false;
    EXPECT_EQ(Topmost(kCentre), back->gameObject());
    front->raycastTarget = true;

    // A child sticking out of its parent is hit outside the parent unless the parent clips.
    Image* child = MakeImage(front->gameObject(), "child", {180, 0}, {200, 100});
    // The child spans x 1140 to 1340 while its parent ends at 1260, so x = 1300 is on the child
    // but outside the parent.
    Vector2 outside = kCentre + Vector2(340, 0);
    EXPECT_EQ(Topmost(outside), child->gameObject());
    front->gameObject()->AddComponent<RectMask2D>();
    EXPECT_EQ(Topmost(outside), nullptr);
    EXPECT_EQ(Topmost(kCentre + Vector2(250, 0)), child->gameObject());  // the part inside

    // A group high up the hierarchy gates everything below it.
    canvas->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    EXPECT_EQ(Topmost(kCentre), nullptr);
}

TEST_F(EventSystemTest, CanvasSortingOrderDecidesWhichCanvasIsOnTop) {
    GameObject* overlay = MakeCanvas("Overlay", 5);
    Image* popup = MakeImage(overlay, "popup", {0, 0}, {200, 200});
    Image* below = MakeImage(canvas, "below", {0, 0}, {200, 200});  // later, but on a lower canvas
    EXPECT_EQ(Topmost(kCentre), popup->gameObject());
    // The new order counts at the next raycast, with no frame in between.
    overlay->GetComponent<Canvas>()->sortingOrder = -1;
    EXPECT_EQ(Topmost(kCentre), below->gameObject());
    overlay->SetActive(false);
    // Back to the winning order on purpose: the popup would be on top again if the inactive canvas
    // still took part.
    overlay->GetComponent<Canvas>()->sortingOrder = 5;
    EXPECT_EQ(Topmost(kCentre), below->gameObject());
}

TEST_F(EventSystemTest, DragGoesToTheElementUnderThePointerAsBeginDragEnd) {
    Image* other = MakeImage(canvas, "other", {-500, 0}, {200, 200});
    auto* otherProbe = other->gameObject()->AddComponent<PointerProbe>();
    Image* strip = MakeImage(canvas, "strip", {0, 0}, {600, 200});
    auto* probe = strip->gameObject()->AddComponent<PointerProbe>();

    MouseDown(kCentre);
    MouseTo(kCentre + Vector2(4, 0));  // below the drag threshold
    EXPECT_EQ(probe->events, (std::vector<std::string>{"down"}));
    // The threshold is crossed here, and this one frame delivers both the begin and the first
    // drag.
    MouseTo(kCentre + Vector2(30, 0));
    MouseTo(kCentre + Vector2(60, 5));
    MouseTo(kCentre - Vector2(500, 0));  // over the other element: the drag stays with the strip
    MouseUp();
    // The release happens over the other element, so there is no click, and up comes before end.
    EXPECT_EQ(probe->events, (std::vector<std::string>{"down", "begin", "drag", "up", "end"}));
    ASSERT_EQ(probe->dragDeltas.size(), 3u);
    // Deltas run from the previous frame's position, not from the press point: 30 - 4 = 26.
    EXPECT_EQ(probe->dragDeltas[0], Vector2(26, 0));
    EXPECT_EQ(probe->dragDeltas[1], Vector2(30, 5));
    EXPECT_TRUE(otherProbe->events.empty());
}

TEST_F(EventSystemTest, ClickNeedsReleaseOverTheSameElement) {
    Image* img = MakeImage(canvas, "button", {0, 0}, {300, 100});
    auto* button = img->gameObject()->AddComponent<Button>();
    int clicks = 0;
    // The counter is captured by reference and checked after each gesture, so the expected numbers
    // below are running totals.
    button->onClick.AddListener([&] { ++clicks; });
    // The label on top of the button takes the hit; the click goes up to the button.
    Image* label = MakeImage(img->gameObject(), "label", {0, 0}, {100, 50});

    Tap(kCentre);
    EXPECT_EQ(clicks, 1);
    // x = 1060 is on the button (810 to 1110) but beside the label (910 to 1010), so the button
    // itself takes this press.
    MouseDown(kCentre + Vector2(100, 0));
    MouseTo(kCentre + Vector2(100, 300));  // slid off before letting go
    MouseUp();
    EXPECT_EQ(clicks, 1);
    (void)label;

    // Non-interactable through a canvas group: no click, disabled tint.
    auto* group = canvas->AddComponent<CanvasGroup>();
    // The group sits on the canvas, so the button has to look up through its ancestors to find
    // that it is disabled.
    group->interactable = false;
    Tap(kCentre);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(img->tint, button->colors.disabledColor);
    group->interactable = true;

    // Adds 10 so that a listener left behind would show clearly: the total would be 12 instead of
    // 2.
    int id = button->onClick.AddListener([&] { clicks += 10; });
    button->onClick.RemoveListener(id);
    Tap(kCentre);
    EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, PressedButtonShowsThePressedTint) {
    Image* img = MakeImage(canvas, "button", {0, 0}, {300, 100});
    auto* button = img->gameObject()->AddComponent<Button>();
    MouseDown(kCentre);
    EXPECT_EQ(img->tint, button->colors.pressedColor);
    MouseUp();
    // The pointer is still over the button here, so the tint goes back to normal on release and
    // does not wait for the pointer to leave.
    EXPECT_EQ(img->tint, button->colors.normalColor);
}

TEST_F(EventSystemTest, DraggingAScrollViewCancelsTheButtonUnderIt) {
    RectTransform* view = MakeRect(canvas, "view", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 300});
    view->gameObject()->AddComponent<Image>();
    view->gameObject()->AddComponent<RectMask2D>();
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    // Anchor and pivot both sit at the left middle, so x = 0 means the left edges meet and
    // negative values show what lies further right. With 2000 units of content in an 800 unit
    // view, x can go down to -1200.
    RectTransform* content =
        MakeRect(view->gameObject(), "content", {0, 0.5f}, {0, 0.5f}, {0, 0}, {2000, 300}, {0, 0.5f});
    scroll->content = content;
    scroll->vertical = false;
    // Without inertia the content stops where the drag leaves it, which makes the position checked
    // below exact.
    scroll->inertia = false;
    int begins = 0, ends = 0;
    scroll->onBeginDrag.AddListener([&] { ++begins; });
    scroll->onEndDrag.AddListener([&] { ++ends; });
    Image* tile = MakeImage(content->gameObject(), "tile", {0, 0}, {200, 200});
    tile->rectTransform()->SetAnchors({0, 0.5f}, {0, 0.5f});
    // Set after the anchors, because an anchored position is measured from them. The tile's centre
    // ends up at 560 + 500 = 1060.
    tile->rectTransform()->SetAnchoredPosition({500, 0});
    auto* button = tile->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    Vector2 onTile = kCentre + Vector2(100, 0);  // content starts at the view's left edge (560)
    ASSERT_EQ(Topmost(onTile), tile->gameObject());
    Tap(onTile);
    EXPECT_EQ(clicks, 1);

    MouseDown(onTile);
    MouseTo(onTile - Vector2(100, 0));
    // The content has followed the pointer by 300, so the tile is still under it at the release.
    // What prevents the click is that the scroll view has taken over the drag, not a release
    // elsewhere.
    MouseTo(onTile - Vector2(300, 40));
    MouseUp();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_NEAR(content->anchoredPosition().x, -300, 1e-3f);  // horizontal only
    EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-3f);

    // Dragging past the start springs back to it.
    MouseDown(onTile);
    MouseTo(onTile + Vector2(200, 0));
    // From -300 a move of 800 would put the content at 500 if nothing resisted.
    MouseTo(onTile + Vector2(800, 0));
    EXPECT_LT(content->anchoredPosition().x, 800 - 300);  // the rubber band holds it back
    MouseUp();
    // The return takes time, so the position is checked only after 120 frames and with a tolerance
    // of one unit.
    for (int i = 0; i < 120; ++i) Frame();
    EXPECT_NEAR(content->anchoredPosition().x, 0, 1.0f);
}

TEST_F(EventSystemTest, SeveralTouchesAtOnceWithFingerIds) {
    Image* left = MakeImage(canvas, "left", {-400, 0}, {200, 200});
    Image* right = MakeImage(canvas, "right", {400, 0}, {200, 200});
    auto* lp = left->gameObject()->AddComponent<PointerProbe>();
    auto* rp = right->gameObject()->AddComponent<PointerProbe>();
    Vector2 a = kCentre - Vector2(400, 0), b = kCentre + Vector2(400, 0);

    // A touch is written as finger id, position, delta and phase. The ids 3 and 7 are neither
    // consecutive nor zero-based, so pointers must be looked up by id and not by index.
    Input::SetTouches({{3, a, {0, 0}, TouchPhase::Began}, {7, b, {0, 0}, TouchPhase::Began}});
    Frame();
    const auto& pointers = EventSystem::current()->pointers();
    ASSERT_EQ(pointers.size(), 2u);
    EXPECT_EQ(pointers.at(3).pointerPress.get(), left->gameObject());
    EXPECT_EQ(pointers.at(7).pointerPress.get(), right->gameObject());

    // Finger 7 drags away while finger 3 lifts.
    Input::SetTouches(
        {{3, a, {0, 0}, TouchPhase::Ended}, {7, b + Vector2(0, 50), {0, 50}, TouchPhase::Moved}});
    Frame();
    EXPECT_EQ(lp->events, (std::vector<std::string>{"down", "up", "click"}));
    // The pointer of the lifted finger is dropped in the same frame that delivers its up and
    // click.
    EXPECT_EQ(EventSystem::current()->pointers().size(), 1u);
    // Finger 7 vanishes without an Ended phase, and its absence from the list has to count as the
    // release.
    Input::SetTouches({});
    Frame();
    // Released over the element that took both the press and the drag: that is a click too.
    EXPECT_EQ(rp->events, (std::vector<std::string>{"down", "begin", "drag", "up", "click", "end"}));
    EXPECT_TRUE(EventSystem::current()->pointers().empty());

    // A tap that began and ended between two frames still taps.
    Input::SetTouches({{9, a, {0, 0}, TouchPhase::Ended}});
    Frame();
    Input::SetTouches({});
    Frame();
    EXPECT_EQ(lp->events.back(), "click");
    // One click from finger 3 and one from finger 9.
    EXPECT_EQ(std::count(lp->events.begin(), lp->events.end(), "click"), 2);
}

TEST_F(EventSystemTest, DestroyingThePressedObjectMidDragIsSafe) {
    Image* img = MakeImage(canvas, "strip", {0, 0}, {400, 200});
    img->gameObject()->AddComponent<PointerProbe>();
    MouseDown(kCentre);
    MouseTo(kCentre + Vector2(50, 0));
    // Removed between two frames while the pointer still has it as the target of its press and
    // drag. The following move and release have to notice that it is gone.
    DestroyImmediate(img->gameObject());
    MouseTo(kCentre + Vector2(80, 0));
    MouseUp();
    EXPECT_TRUE(EventSystem::current()->pointers().empty());
}

TEST_F(EventSystemTest, ContentWithoutRectanglesStillLaysOutAndHits) {
    // A canvas and an image written without their rectangles: both get one, the image where the
    // file put it.
    const char* file =
        R"({"objects": [{"name": "Hud", "components": [{"type": "Canvas", "fields": {"sortingOrder": 3}}],
      "children": [{"name": "Badge", "position": [100, 50, 0], "components": [{"type": "Image"}]}]}]})";
    auto roots = SceneFileLoader::Build(&engine, file, "hud.json");
    ASSERT_EQ(roots.size(), 1u);
    engine.Activate(roots[0]);
    GameObject* badge = roots[0]->transform()->Find("Badge")->gameObject();
    ASSERT_NE(badge->GetComponent<RectTransform>(), nullptr);
    EXPECT_EQ(badge->GetComponent<RectTransform>()->anchoredPosition(), Vector2(100, 50));
    // The file gives the image no size, so a hit at its centre also shows that the rectangle it
    // received is not empty.
    EXPECT_EQ(Topmost(kCentre + Vector2(100, 50)), badge);
}

TEST_F(EventSystemTest, PointerOverUiIsReportedForTheMouseAndEachTouch) {
    MakeImage(canvas, "panel", {-400, 0}, {300, 300});
    Input::SetMousePosition(kCentre);
    EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject());
    Input::SetMousePosition(kCentre - Vector2(400, 0));
    // Asked right after the position changed and without a frame, so the answer comes from the
    // current mouse position.
    EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject());
    Input::SetTouches(
        {{4, kCentre, {0, 0}, TouchPhase::Began}, {5, kCentre - Vector2(400, 0), {0, 0}, TouchPhase::Began}});
    Frame();
    EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject(4));
    EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject(5));
    // Without an id the question is about the mouse, which is still over the panel whatever the
    // touches do.
    EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject());
}

TEST_F(EventSystemTest, ArrowsMoveTheSelectionToTheNearestReachableControlAndEnterPressesIt) {
    std::vector<std::string> pressed;
    auto button = [&](const std::string& name, Vector2 at) {
        auto* b = MakeImage(canvas, name, at, {200, 100})->gameObject()->AddComponent<Button>();
        // The name is captured by value because the parameter is a reference that ends with the
        // call, while the listener runs later.
        b->onClick.AddListener([&pressed, name] { pressed.push_back(name); });
        return b;
    };
    Button* middle = button("middle", {0, 0});
    Button* right = button("right", {300, 0});
    button("farRight", {700, 0});
    Button* above = button("above", {0, 250});
    Button* disabled = button("left", {-300, 0});
    disabled->interactable = false;
    EventSystem& es = *EventSystem::current();
    es.SetSelectedGameObject(middle->gameObject());
    // Press and release get a frame each, so using the same key twice counts as two presses.
    auto key = [&](Key k) {
        Input::SetKey(k, true);
        Frame();
        Input::SetKey(k, false);
        Frame();
    };
    key(Key::Right);
    EXPECT_EQ(es.currentSelectedGameObject(), right->gameObject());  // nearest, not the far one
    key(Key::Return);
    EXPECT_EQ(pressed, (std::vector<std::string>{"right"}));
    key(Key::Left);
    key(Key::Left);  // the disabled control is skipped: nothing further left
    EXPECT_EQ(es.currentSelectedGameObject(), middle->gameObject());
    key(Key::Up);
    EXPECT_EQ(es.currentSelectedGameObject(), above->gameObject());
    EXPECT_EQ(above->CurrentTint(), above->colors.selectedColor);
    // A panel drawn over the middle button keeps the selection from going there.
    MakeImage(canvas, "cover", {0, 0}, {260, 160});
    key(Key::Down);
    // The cover hides the whole middle button and the left one is disabled, so right at (300, 0)
    // is the nearest control left below, ahead of farRight at (700, 0).
    EXPECT_EQ(es.currentSelectedGameObject(), right->gameObject());
}

TEST_F(EventSystemTest, WheelScrollsTheScrollViewUnderTheMouse) {
    Image* view = MakeImage(canvas, "view", {0, 0}, {400, 400});
    view->gameObject()->AddComponent<RectMask2D>();
    // Stretched across the view's width and hung from its top edge with the pivot at the top. A
    // positive y therefore moves the content up and shows later parts of the list, 1600 - 400 =
    // 1200 units at most.
    RectTransform* content =
        MakeRect(view->gameObject(), "content", {0, 1}, {1, 1}, {0, 0}, {0, 1600}, {0.5f, 1});
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;
    // With clamping there is no overshoot to wait for, so the top position can be checked after a
    // single frame.
    scroll->movementType = MovementType::Clamped;
    Frame();
    Input::SetMousePosition(kCentre);
    Input::AddMouseScroll({0, -2});  // towards the player: further down the list
    Frame();
    float down = content->anchoredPosition().y;
    EXPECT_GT(down, 50);
    // Larger than the earlier scroll the other way, so the content would go past the top if it
    // were not limited.
    Input::AddMouseScroll({0, 10});  // far back up: clamped at the top
    Frame();
    EXPECT_NEAR(content->anchoredPosition().y, 0, 0.5f);
    Input::SetMousePosition({100, 100});  // elsewhere: nothing moves
    Input::AddMouseScroll({0, -2});
    Frame();
    EXPECT_NEAR(content->anchoredPosition().y, 0, 0.5f);
}
