// Events pushed into SDL's queue come out of Window::PollEvents as Input state and virtual axes.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "helpers/RequireGl.h"
#include "helpers/SdlEvents.h"
#include "platform/Input.h"
#include "platform/window/Window.h"

// The window is opened by the first test that needs it and stays open for the others, so SetUp has
// to clear input left from before.
class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The last argument of 0 keeps a driver already chosen in the environment. It must be set
        // before the window opens, when SDL picks its video driver.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (!Window::IsOpen()) {
            WindowConfig c;
            c.width = 320;
            c.height = 240;
            c.hidden = true;
            c.vsync = false;
            if (!Window::Open(c)) MX_SKIP_WITHOUT_GL("no window can be opened here");
        }
        Input::Reset();
        Window::PollEvents();  // drop whatever the window's creation queued
        // Ends the frame so that nothing from the drained events counts as just pressed in the
        // test.
        Input::EndFrame();
    }
    void TearDown() override { Input::Reset(); }

    // Shares its name with the Key type. Key::F12 still finds the type, because lookup before ::
    // ignores functions.
    static void Key(SDL_Scancode code, bool down) { PushKey(code, down); }
};

TEST_F(SdlInputTest, KeysDriveTheVirtualAxes) {
    struct Case {
        SDL_Scancode key;
        const char* axis;
        float value;
    };
    const Case cases[] = {
        {SDL_SCANCODE_RIGHT, "Horizontal", 1},   {SDL_SCANCODE_A, "Horizontal", -1},
        {SDL_SCANCODE_UP, "Vertical", 1},        {SDL_SCANCODE_S, "Vertical", -1},
        {SDL_SCANCODE_W, "Torque", 1},           {SDL_SCANCODE_DOWN, "Brake", 1},
        {SDL_SCANCODE_LSHIFT, "BoostButton", 1},  // presses the boost control, never the axis itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(SDL_GetScancodeName(c.key)) + " -> " + c.axis);
        Key(c.key, true);
        Window::PollEvents();
        EXPECT_FLOAT_EQ(Input::GetAxis(c.axis), c.value);
        EXPECT_FLOAT_EQ(Input::GetAxis("Boost"), 0);
        Input::EndFrame();
        // The release must bring the axis back to 0, which also leaves a clean start for the next
        // case.
        Key(c.key, false);
        Window::PollEvents();
        EXPECT_FLOAT_EQ(Input::GetAxis(c.axis), 0);
        Input::EndFrame();
    }
}

TEST_F(SdlInputTest, KeyEdgesLastOneFrame) {
    Key(SDL_SCANCODE_F12, true);
    Window::PollEvents();
    EXPECT_TRUE(Input::GetKeyDown(Key::F12));
    EXPECT_TRUE(Input::GetKey(Key::F12));
    Input::EndFrame();
    // No new event arrives here: the edge is gone after EndFrame, while the key stays held until a
    // release or a reset.
    Window::PollEvents();
    EXPECT_FALSE(Input::GetKeyDown(Key::F12));
    EXPECT_TRUE(Input::GetKey(Key::F12));
}

// SDL measures y from the top and gives touches as fractions of the window. So mouse y 30 becomes
// height - 30, and a touch at 0.25 down lies at 0.75 of the height.
TEST_F(SdlInputTest, MouseAndTouchPositionsCountFromTheBottomLeft) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 10;
    e.motion.y = 30;
    SDL_PushEvent(&e);
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.fingerId = 7;
    f.tfinger.x = 0.25f;
    f.tfinger.y = 0.25f;
    SDL_PushEvent(&f);
    Window::PollEvents();
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 10);
    EXPECT_FLOAT_EQ(Input::mousePosition().y, float(Window::height() - 30));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, Window::width() * 0.25f);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, Window::height() * 0.75f);
    Input::EndFrame();

    // A finger without a new event is still listed, now as stationary.
    Window::PollEvents();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    // The event is reused, so it carries the same finger id and ends the same touch.
    f.type = SDL_FINGERUP;
    SDL_PushEvent(&f);
    Window::PollEvents();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // An ended touch is listed until the next poll; no EndFrame is needed to drop it.
    Window::PollEvents();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(SdlInputTest, GameControllerSticksAndTriggersDriveTheAxes) {
    // The hidden test window never has the focus, and SDL drops pad input without it.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                          SDL_CONTROLLER_BUTTON_MAX, 0);
    if (index < 0) GTEST_SKIP() << "no virtual joystick: " << SDL_GetError();
    SDL_Joystick* joy = SDL_JoystickOpen(index);
    ASSERT_NE(joy, nullptr);
    // The device's arrival has to be handled before its axes move, or their events would have no
    // open controller to come from.
    Window::PollEvents();  // the controller arrives
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTX, -32767);
    // SDL reports a stick pushed forward as negative, so this must come out as Vertical +1.
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTY, -32767);  // pushed forward
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    // Virtual axis values only turn into events when the joysticks are updated.
    SDL_JoystickUpdate();
    Window::PollEvents();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -1, 0.01f);
    EXPECT_NEAR(Input::GetAxis("Vertical"), 1, 0.01f);
    EXPECT_NEAR(Input::GetAxis("Torque"), 1, 0.01f);
    EXPECT_NEAR(Input::GetAxis("Brake"), 0, 0.01f);
    // 1000 of 32767 is about 0.03, and the axis must read exactly 0, not merely a small value.
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTX, 1000);  // inside the dead zone
    SDL_JoystickUpdate();
    Window::PollEvents();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0);
    SDL_JoystickClose(joy);
    SDL_JoystickDetachVirtual(index);
    // Handles the removal here, so that it does not wait in the queue for the next test.
    Window::PollEvents();
}
