/*
 * Drives toggles, sliders and input fields as a player would: a test puts pointer or key state
 * into Input, runs engine frames so the event system hands it on, then checks the widget's value,
 * its visuals and what its listeners heard. Values are also set directly, to show which calls
 * raise an event. Toasts depend on frames alone, and one toggle is built from scene JSON to check
 * that its event carries the value to the bound method.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Screen.h"
#include "platform/detail/SceneFileLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toast.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiTestHelpers.h"

using namespace uitest;

namespace {
// The middle of the 1920 x 1080 reference canvas, so canvas offsets can be added to it directly as
// screen positions.
const Vector2 kCentre(960, 540);

class WidgetsTest : public UiWorldTest {
protected:
    // Press and release get a frame each, so the event system sees both states. The pointer stays
    // at p afterwards.
    void Tap(Vector2 p) {
        Input::SetMousePosition(p);
        Input::SetMouseButton(0, true);
        Frame();
        Input::SetMouseButton(0, false);
        Frame();
    }
};
}  // namespace

TEST_F(WidgetsTest, ToggleFlipsOnTapAndShowsItsCheck) {
    Image* box = MakeImage(canvas, "toggle", {0, 0}, {80, 80});
    Image* check = MakeImage(box->gameObject(), "check", {0, 0}, {60, 60});
    auto* toggle = box->gameObject()->AddComponent<Toggle>();
    toggle->graphic = check;
    std::vector<bool> seen;
    toggle->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    // The listener is already attached, so an event from this call would appear as an extra first
    // entry in seen.
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(check->enabled());

    Tap(kCentre);  // the check image is disabled: the box takes the tap
    EXPECT_TRUE(toggle->isOn);
    EXPECT_TRUE(check->enabled());
    Tap(kCentre);  // now on the check image, which passes it up
    EXPECT_FALSE(toggle->isOn);
    toggle->SetIsOn(false);  // unchanged: no event
    toggle->interactable = false;
    Tap(kCentre);
    // One entry for each of the first two taps; neither the unchanged value nor the tap on the
    // disabled toggle adds one.
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(WidgetsTest, SliderFollowsThePointerAndReportsChanges) {
    RectTransform* rt = MakeRect(canvas, "slider", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1000, 40});
    rt->gameObject()->AddComponent<Image>();
    // With no size of its own the fill spans exactly its anchors, so the slider shows its value by
    // moving anchorMax.x: 4 of 10 gives 0.4.
    RectTransform* fill = MakeRect(rt->gameObject(), "fill", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* slider = rt->gameObject()->AddComponent<Slider>();
    slider->fillRect = fill;
    slider->minValue = 0;
    slider->maxValue = 10;
    std::vector<float> seen;
    // The range is set before this because SetValue clamps to it.
    slider->SetValue(4);  // before anyone listens
    slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.4f);

    // The bar is 1000 wide around x = 960, so it runs from 460 to 1460. The pointer at 1210 is 750
    // along, which is 7.5 of 10.
    Input::SetMousePosition(kCentre + Vector2(250, 0));  // three quarters along
    Input::SetMouseButton(0, true);
    Frame();
    EXPECT_NEAR(slider->value(), 7.5f, 1e-3f);
    // The button is still held, so the drag goes on although the pointer has left the bar.
    Input::SetMousePosition(kCentre + Vector2(900, 0));  // past the end: clamped
    Frame();
    EXPECT_FLOAT_EQ(slider->value(), 10);
    Input::SetMouseButton(0, false);
    Frame();
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 1.0f);
    // One event for 7.5 and one for 10. The release changes nothing and reports nothing.
    ASSERT_EQ(seen.size(), 2u);

    slider->wholeNumbers = true;
    slider->SetValue(3.4f);
    EXPECT_FLOAT_EQ(slider->value(), 3);
    slider->SetValue(-5);
    EXPECT_FLOAT_EQ(slider->value(), 0);
}

// The arrows along a selected slider change its value by a tenth of the range, to the next mark
// of that grid, and stop at the ends; the arrows across it move the selection to the next row.
TEST_F(WidgetsTest, ArrowsAlongASelectedSliderStepItsValue) {
    struct Case {
        const char* name;
        SliderDirection direction;
        bool wholeNumbers;
        float start;
        Key key;
        float expected;
    };
    // From 0.35 a press lands on the nearest mark in its direction, 0.4 or 0.3, and not on 0.45 or
    // 0.25. On a reversed slider the right arrow lowers the value, since the value grows
    // leftwards.
    const Case cases[] = {
        {"right from a mark", SliderDirection::LeftToRight, false, 0.3f, Key::Right, 0.4f},
        {"left from a mark", SliderDirection::LeftToRight, false, 0.3f, Key::Left, 0.2f},
        {"right from a dragged value", SliderDirection::LeftToRight, false, 0.35f, Key::Right, 0.4f},
        {"left from a dragged value", SliderDirection::LeftToRight, false, 0.35f, Key::Left, 0.3f},
        {"right at the top end", SliderDirection::LeftToRight, false, 1.0f, Key::Right, 1.0f},
        {"left at the bottom end", SliderDirection::LeftToRight, false, 0.0f, Key::Left, 0.0f},
        {"right on a reversed slider", SliderDirection::RightToLeft, false, 0.5f, Key::Right, 0.4f},
        {"whole numbers", SliderDirection::LeftToRight, true, 0.0f, Key::Right, 1.0f},
    };
    for (const Case& c : cases) {
        RectTransform* rt = MakeRect(canvas, c.name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 40});
        rt->gameObject()->AddComponent<Image>();
        auto* slider = rt->gameObject()->AddComponent<Slider>();
        slider->direction = c.direction;
        slider->wholeNumbers = c.wholeNumbers;
        // A tenth of 10 is one whole number. The maximum is set before the value so that the start
        // is not clamped to another range.
        slider->maxValue = c.wholeNumbers ? 10.0f : 1.0f;
        slider->SetValue(c.start);
        slider->Select();
        PressKey(c.key);
        EXPECT_NEAR(slider->value(), c.expected, 1e-5f) << c.name;
        // At an end the value cannot move, yet the key must still not carry the selection away.
        EXPECT_TRUE(slider->isSelected()) << c.name;
        // Removed at once because each case lays its slider in the same place, where an earlier
        // one would be in the way.
        DestroyImmediate(rt->gameObject());
    }
}

// Uses the slider's default range of 0 to 1, so ten steps of 0.1 cross it. Ten events mean that
// each press moved the value once and that no rounding left a step short.
TEST_F(WidgetsTest, TenPressesWalkASliderEndToEndAndUpLeavesIt) {
    RectTransform* rt = MakeRect(canvas, "slider", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 40});
    rt->gameObject()->AddComponent<Image>();
    auto* slider = rt->gameObject()->AddComponent<Slider>();
    auto* above = MakeImage(canvas, "above", {0, 200}, {200, 60})->gameObject()->AddComponent<Button>();
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    slider->Select();
    for (int i = 0; i < 10; ++i) PressKey(Key::Right);
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    EXPECT_EQ(seen.size(), 10u);
    // Up runs across a horizontal slider, so it moves the selection and leaves the value alone.
    PressKey(Key::Up);
    EXPECT_TRUE(above->isSelected());
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
}

TEST_F(WidgetsTest, InputFieldEditsWithKeyboardAndEndsOnTapElsewhere) {
    Input::SetTouchSupported(true);
    Image* box = MakeImage(canvas, "name", {0, 0}, {400, 80});
    Text* label = MakeRect(box->gameObject(), "text", {0, 0}, {1, 1}, {0, 0}, {0, 0})
                      ->gameObject()
                      ->AddComponent<Text>();
    // The label covers the whole box, so as a raycast target it could take the tap meant for the
    // field. The placeholder is excluded likewise.
    label->raycastTarget = false;
    Image* hint = MakeImage(box->gameObject(), "placeholder", {0, 0}, {10, 10});
    hint->raycastTarget = false;
    auto* field = box->gameObject()->AddComponent<InputField>();
    field->textComponent = label;
    field->placeholder = hint;
    field->characterLimit = 6;
    std::string ended;
    field->onEndEdit.AddListener([&](const std::string& s) { ended = s; });

    InputField::TypeText("ignored");  // nothing is being edited
    EXPECT_EQ(field->text(), "");
    Tap(kCentre);
    ASSERT_TRUE(field->isFocused());
    EXPECT_TRUE(TouchScreenKeyboard::visible());
    InputField::TypeText("Bud\xC3\xA9");  // four characters, five bytes
    // The limit counts characters, not bytes: four are in, so only 1 and 2 still fit and the rest
    // is dropped.
    InputField::TypeText("1234");
    // The literal is split because a hex escape takes in every hex digit after it, so 12 would
    // otherwise become part of the escape.
    EXPECT_EQ(field->text(),
              "Bud\xC3\xA9"
              "12");
    EXPECT_EQ(label->text, field->text());
    EXPECT_FALSE(hint->enabled());
    Input::SetKey(Key::Backspace, true);
    Frame();
    Input::SetKey(Key::Backspace, false);
    EXPECT_EQ(field->text(),
              "Bud\xC3\xA9"
              "1");
    // Arrows sideways stay in the field being edited, even with a button beside it.
    MakeImage(canvas, "next", {400, 0}, {200, 80})->gameObject()->AddComponent<Button>();
    PressKey(Key::Right);
    EXPECT_TRUE(field->isFocused());

    // 400 above the centre is well clear of the box, which reaches only 40 up.
    Tap(kCentre + Vector2(0, 400));  // elsewhere
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(TouchScreenKeyboard::visible());
    EXPECT_EQ(ended,
              "Bud\xC3\xA9"
              "1");
    Input::SetTouchSupported(false);
}

TEST_F(WidgetsTest, ValueEventsFromSceneFilesPassTheValue) {
    // A slider whose scene binding calls a method by name with the slider's value.
    const char* file =
        R"({"objects": [{"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
      "children": [{"name": "Toggle", "components": [{"type": "RectTransform"}, {"type": "Image"},
        {"type": "Toggle", "fields": {"isOn": true, "onValueChanged": [{"target": "Canvas/Target", "method": "SetActive"}]}}]},
        {"name": "Target"}]}]})";
    auto roots = SceneFileLoader::Build(&engine, file, "widgets.json");
    ASSERT_EQ(roots.size(), 1u);
    engine.Activate(roots[0]);
    GameObject* target = roots[0]->transform()->Find("Target")->gameObject();
    auto* toggle = roots[0]->transform()->Find("Toggle")->gameObject()->GetComponent<Toggle>();
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->isOn);
    // The toggle's new value becomes the argument of SetActive on the bound object, so switching
    // it off hides the target.
    toggle->SetIsOn(false);
    EXPECT_FALSE(target->activeSelf());
    toggle->SetIsOn(true);
    EXPECT_TRUE(target->activeSelf());
}

TEST_F(WidgetsTest, ToastsShowForTheirTimeInRealTime) {
    LogCapture log;
    // Game time stands still, so the toasts can only run out by the unscaled frame time.
    engine.time().timeScale = 0;
    Toast::Show("Your money is not enough");
    Toast::Show("Link copied", Toast::kLong);
    EXPECT_TRUE(log.Contains("Your money is not enough"));
    ASSERT_EQ(Toast::Active().size(), 2u);
    for (int i = 0; i < 150; ++i) Frame();  // 2.5 s
    ASSERT_EQ(Toast::Active().size(), 1u);
    EXPECT_EQ(Toast::Active()[0].text, "Link copied");
    // 216 frames in all, or 3.6 s. The short toast was gone by 2.5 s, and the long one must be
    // gone by now.
    for (int i = 0; i < 66; ++i) Frame();
    EXPECT_TRUE(Toast::Active().empty());
}
