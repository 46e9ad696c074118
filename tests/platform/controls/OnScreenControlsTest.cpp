/*
 * Drives on-screen buttons and sticks with made-up touches and mouse input, then checks what the
 * rest of the game would read. Input flows from the touch list or mouse through one frame into the
 * controls, and a stick passes its position on through virtual axes to the input system's named
 * axes. Both of those are state shared by the whole program, so the axis test resets input at its
 * start and end. The button is watched through a subclass that counts presses and releases.
 */
#include <gtest/gtest.h>

#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/controls/OnScreenButton.h"
#include "platform/controls/OnScreenJoystick.h"
#include "platform/controls/VirtualAxes.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTestHelpers.h"

using namespace uitest;

namespace {
const Vector2 kCentre(960, 540);  // screen centre of the 1920 x 1080 test screen

// Overrides the two hooks only to count them, which tells a button that stayed held from one that
// was released and pressed again.
class CountingButton : public OnScreenButton {
public:
    int presses = 0, releases = 0;

protected:
    void OnPress() override { ++presses; }
    void OnRelease() override { ++releases; }
};

struct OnScreenControls : UiWorldTest {
    // Replaces the complete touch list, then runs one frame so the controls see it. A finger that
    // stays down has to be listed again in each call.
    void Touches(std::vector<Touch> t) {
        Input::SetTouches(std::move(t));
        Frame();
    }
};
}  // namespace

TEST(VirtualAxes, EachLiveAxisFeedsTheEngineAxisAndLeavesItWhenUnregistered) {
    Input::Reset();
    // Two axes of one name, as when two controls feed the same input.
    VirtualAxis left("Steer"), right("Steer");
    left.Update(-0.4f);
    EXPECT_FALSE(VirtualAxes::IsRegistered("Steer"));
    EXPECT_FLOAT_EQ(Input::GetAxis("Steer"), 0);  // not live: its value is not seen

    VirtualAxes::Register(left);
    VirtualAxes::Register(right);
    right.Update(0.9f);
    EXPECT_TRUE(VirtualAxes::IsRegistered("Steer"));
    EXPECT_FLOAT_EQ(Input::GetAxis("Steer"), 0.9f);  // the strongest source wins
    // Strength is magnitude without sign: -1 outweighs 0.9.
    Input::SetAxisSource("Steer", "keyboard", -1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Steer"), -1);  // the keyboard still counts
    // Back to rest, or the keyboard's -1 would hide the values checked next.
    Input::SetAxisSource("Steer", "keyboard", 0);

    VirtualAxes::Unregister(right);
    EXPECT_FLOAT_EQ(Input::GetAxis("Steer"), -0.4f);
    {
        // At 1 this axis would outweigh the remaining -0.4, so reading -0.4 after the block shows
        // that it is gone.
        VirtualAxis gone("Steer");
        VirtualAxes::Register(gone);
        gone.Update(1);
    }  // destroyed while live: it unregisters itself
    EXPECT_FLOAT_EQ(Input::GetAxis("Steer"), -0.4f);
    VirtualAxes::Unregister(left);
    EXPECT_FALSE(VirtualAxes::IsRegistered("Steer"));
    EXPECT_FLOAT_EQ(Input::GetAxis("Steer"), 0);
    Input::Reset();
}

TEST_F(OnScreenControls, TwoFingersHoldAButtonAndAJoystickAtOnce) {
    Image* pad = MakeImage(canvas, "Stick", {-600, 0}, {300, 300});
    auto* stick = pad->gameObject()->AddComponent<OnScreenJoystick>();
    stick->movementRange = 100;
    Image* buttonImage = MakeImage(canvas, "Button", {600, 0}, {200, 200});
    auto* button = buttonImage->gameObject()->AddComponent<CountingButton>();
    Frame();

    // The images were placed 600 to either side of the centre, and the same offsets in screen
    // pixels hit them.
    const Vector2 stickAt = kCentre - Vector2(600, 0);
    const Vector2 buttonAt = kCentre + Vector2(600, 0);
    Touches({{1, stickAt, {0, 0}, TouchPhase::Began}, {2, buttonAt, {0, 0}, TouchPhase::Began}});
    EXPECT_TRUE(button->IsPressed());
    // The pressing pointer is the finger's own id.
    EXPECT_EQ(button->PressingPointer(), 2);

    // The stick's finger drags right and up beyond the range: the axes stop at 1.
    Touches({{1, stickAt + Vector2(30, 0), {30, 0}, TouchPhase::Moved}, {2, buttonAt, {0, 0}, TouchPhase::Stationary}});
    // 400 to the right is four times the range, so the horizontal axis is nearly full. The 40
    // upwards must still show as a small vertical value.
    Touches({{1, stickAt + Vector2(400, 40), {370, 40}, TouchPhase::Moved},
             {2, buttonAt, {0, 0}, TouchPhase::Stationary}});
    EXPECT_GT(Input::GetAxis("Horizontal"), 0.95f);
    EXPECT_GT(Input::GetAxis("Vertical"), 0.05f);
    EXPECT_TRUE(button->IsPressed());

    // A third finger landing on the held button and leaving again does not let it go.
    Touches({{1, stickAt + Vector2(400, 40), {0, 0}, TouchPhase::Stationary},
             {2, buttonAt, {0, 0}, TouchPhase::Stationary},
             {3, buttonAt + Vector2(20, 0), {0, 0}, TouchPhase::Began}});
    Touches({{1, stickAt + Vector2(400, 40), {0, 0}, TouchPhase::Stationary},
             {2, buttonAt, {0, 0}, TouchPhase::Stationary},
             {3, buttonAt + Vector2(20, 0), {0, 0}, TouchPhase::Ended}});
    EXPECT_TRUE(button->IsPressed());
    // Still one press: the third finger did not count as a new one.
    EXPECT_EQ(button->presses, 1);

    // The stick's finger lifts: the stick centres; the button's finger still holds.
    Touches({{1, stickAt + Vector2(400, 40), {0, 0}, TouchPhase::Ended}, {2, buttonAt, {0, 0}, TouchPhase::Stationary}});
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0);
    EXPECT_TRUE(button->IsPressed());
    // A lifted finger is listed once as ended and then left out of the list.
    Touches({{2, buttonAt, {0, 0}, TouchPhase::Ended}});
    Touches({});
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(button->releases, 1);
}

TEST_F(OnScreenControls, TheMouseWorksAButtonAndHidingTheStickTakesItsAxesAway) {
    Image* buttonImage = MakeImage(canvas, "Button", {0, 0}, {200, 200});
    auto* button = buttonImage->gameObject()->AddComponent<CountingButton>();
    Image* pad = MakeImage(canvas, "Stick", {-600, 0}, {300, 300});
    auto* stick = pad->gameObject()->AddComponent<OnScreenJoystick>();
    Frame();
    Input::SetMousePosition(kCentre);
    Input::SetMouseButton(0, true);
    Frame();
    EXPECT_TRUE(button->IsPressed());
    // The mouse reports as pointer -1, apart from the finger ids used above.
    EXPECT_EQ(button->PressingPointer(), -1);
    Input::SetMouseButton(0, false);
    Frame();
    EXPECT_FALSE(button->IsPressed());

    // 700 left of the centre is 100 left of the stick's middle, still inside its 300-wide image.
    Input::SetMousePosition(kCentre - Vector2(700, 0));
    Input::SetMouseButton(0, true);
    Frame();
    EXPECT_LT(Input::GetAxis("Horizontal"), -0.5f);
    EXPECT_TRUE(VirtualAxes::IsRegistered("Horizontal"));
    stick->gameObject()->SetActive(false);  // held while hidden: the axis goes back to rest
    // Read without running a frame, so hiding the stick must withdraw its axis at once.
    EXPECT_FALSE(VirtualAxes::IsRegistered("Horizontal"));
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0);
    Input::SetMouseButton(0, false);
    Frame();
}
