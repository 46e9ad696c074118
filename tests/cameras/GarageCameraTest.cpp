// The garage view: the stand's glide between category presets, the one-finger and mouse turn,
// the two-finger pinch and the desktop wheel zoom, all driven through real input and frames.
#include <gtest/gtest.h>

#include "../platform/ui/UiTestHelpers.h"
#include "cameras/CameraRotatorGarage.h"
#include "cameras/GarageCameraMovement.h"
#include "platform/Screen.h"

namespace {
using uitest::UiWorldTest;

float Distance(const Vector3& a, const Vector3& b) { return glm::length(a - b); }

class GarageCameraMovementTest : public UiWorldTest {
protected:
    // Builds the camera object inactive, so the component's targets and presets are in place
    // before a test activates it and the opening pose is applied. Callers must call
    // SetActive(true) themselves.
    GarageCameraMovement* MakeStand() {
        GameObject* stand = engine.CreateObject("Stand");
        GameObject* floor = engine.CreateObject("Floor");
        // The stand begins well away from the start pose, so a snap that failed to happen could
        // not go unnoticed.
        stand->transform()->SetPosition({40, 40, 40});
        GameObject* go = engine.CreateObject("GarageCamera");
        go->SetActive(false);
        auto* m = go->AddComponent<GarageCameraMovement>();
        m->target = stand->transform();
        m->floor = floor->transform();
        m->startPos = {0, -2, 10};
        m->startRot = {0, 150, 0};
        // Each preset gets its own values, so a wrong index shows. Preset 6 puts the stand at (6,
        // 0, 6) with yaw 190 and the floor at (0, -6, 6) with yaw 60.
        for (int i = 0; i < 7; ++i) {
            m->positionRiders.push_back({{float(i), 0, 6}, {0, 160 + 5.0f * float(i), 0}});
            m->positionFloor.push_back({{0, -float(i), 6}, {0, 10.0f * float(i), 0}});
        }
        return m;
    }
};

TEST_F(GarageCameraMovementTest, OpeningSnapsToTheStartPoseThenGlidesToPresetSix) {
    GarageCameraMovement* m = MakeStand();
    Transform* stand = m->target.get();
    m->gameObject()->SetActive(true);
    EXPECT_EQ(m->id, 6);
    // Checked before the first Frame call, so activation alone must have moved the stand.
    EXPECT_LT(Distance(stand->position(), m->startPos), 1e-4f) << "snapped at once";
    EXPECT_NEAR(stand->eulerAngles().y, 150, 1e-3f);
    Frame();
    // One frame: 5 x frame time of the way.
    const float k = 5 * kFrame;
    EXPECT_LT(Distance(stand->position(), m->startPos + (m->positionRiders[6].pos - m->startPos) * k), 1e-4f);
    // Position and yaw share the same fraction k of the remaining way: the yaw has 40 degrees to
    // go, so one frame adds 40 x k.
    EXPECT_NEAR(stand->eulerAngles().y, 150 + (190 - 150) * k, 1e-2f);
    for (int i = 0; i < 180; ++i) Frame();
    EXPECT_LT(Distance(stand->position(), m->positionRiders[6].pos), 0.01f);
    EXPECT_NEAR(stand->eulerAngles().y, 190, 0.05f);
    EXPECT_LT(Distance(m->floor->position(), m->positionFloor[6].pos), 0.01f);
    EXPECT_NEAR(m->floor->eulerAngles().y, 60, 0.05f);

    m->Set(2);  // a category control
    for (int i = 0; i < 180; ++i) Frame();
    EXPECT_LT(Distance(stand->position(), m->positionRiders[2].pos), 0.01f);
    EXPECT_LT(Distance(m->floor->position(), m->positionFloor[2].pos), 0.01f);
}

// Puts the rotator on a full-size image that receives the pointer, with a stand to turn and a
// camera whose local x is the zoom. The camera starts at -15, halfway between the limits of -25
// and -5, so both directions have room.
class CameraRotatorGarageTest : public UiWorldTest {
protected:
    void SetUp() override {
        UiWorldTest::SetUp();
        Image* area = uitest::MakeImage(canvas, "TurnArea", {0, 0}, {1920, 1080});
        rotator = area->gameObject()->AddComponent<CameraRotatorGarage>();
        rotator->target = engine.CreateObject("Stand")->transform();
        GameObject* rig = engine.CreateObject("Rig");
        GameObject* cam = engine.CreateObject("Camera");
        cam->transform()->SetParent(rig->transform(), false);
        cam->transform()->SetLocalPosition({-15, 1, 2});
        rotator->cam = cam->transform();
        rotator->speedRotate = 0.5f;
        rotator->SetIsStarted(true);
    }
    Vector2 Centre() const { return {Screen::width() * 0.5f, Screen::height() * 0.5f}; }
    float Yaw() const { return rotator->target->localEulerAngles().y; }
    float CamX() const { return rotator->cam->localPosition().x; }
    // Presses at the centre and gives the press a frame of its own, then moves in four equal steps
    // with a frame each, and releases. The separate frames let the input code see a press, a drag
    // and a release in turn.
    void MouseDrag(float dx) {
        Input::SetMousePosition(Centre());
        Input::SetMouseButton(0, true);
        Frame();
        for (int i = 1; i <= 4; ++i) {
            Input::SetMousePosition(Centre() + Vector2(dx * float(i) / 4, 0));
            Frame();
        }
        Input::SetMouseButton(0, false);
        Frame();
    }
    // Feeds one frame of touches. A finger's id is its place in the list, so a finger must keep
    // the same place from call to call, and an empty list means that no finger is down.
    void Fingers(std::vector<Vector2> at, TouchPhase phase) {
        std::vector<Touch> touches;
        for (size_t i = 0; i < at.size(); ++i) touches.push_back({int(i), at[i], {0, 0}, phase});
        Input::SetTouches(touches);
        Frame();
    }
    CameraRotatorGarage* rotator = nullptr;
};

TEST_F(CameraRotatorGarageTest, AMouseDragTurnsTheStandOnlyWhileStarted) {
    // Leftwards in four 20-pixel moves; the drag begins on the first move, so the turn follows the
    // remaining 60 pixels at once, with no easing.
    MouseDrag(-80);
    // Dragging left raises the yaw: 60 pixels at speedRotate 0.5 give 30 degrees.
    EXPECT_NEAR(Yaw(), 60 * 0.5f, 0.01f);
    rotator->SetIsStarted(false);
    MouseDrag(-80);
    EXPECT_NEAR(Yaw(), 30, 0.01f) << "drags are ignored without IsStarted";
}

TEST_F(CameraRotatorGarageTest, TwoFingersZoomWithinBoundsThreeDoNothing) {
    const Vector2 c = Centre();
    // Spreading the fingers moves the camera toward higher x, and no further than -5.
    Fingers({c - Vector2(50, 0), c + Vector2(50, 0)}, TouchPhase::Began);
    // The gap jumps from 100 to 800 pixels and is then held, with enough frames for the camera to
    // reach its limit.
    for (int i = 0; i < 120; ++i) Fingers({c - Vector2(400, 0), c + Vector2(400, 0)}, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(CamX(), -5);
    Fingers({}, TouchPhase::Ended);
    // Pinching moves it back, and no lower than -25.
    Fingers({c - Vector2(600, 0), c + Vector2(600, 0)}, TouchPhase::Began);
    for (int i = 0; i < 200; ++i) Fingers({c - Vector2(5, 0), c + Vector2(5, 0)}, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(CamX(), -25);
    Fingers({}, TouchPhase::Ended);
    // Lifting the fingers must end the pinch state, or the next gesture would start from the old
    // one.
    EXPECT_FALSE(rotator->setup);

    // Three fingers: no zoom, no turn.
    const float x = CamX(), yaw = Yaw();
    Fingers({c, c + Vector2(50, 0), c + Vector2(100, 0)}, TouchPhase::Began);
    // The first two fingers move apart from 50 to 650 pixels, which would zoom if the third finger
    // were not counted.
    for (int i = 1; i <= 30; ++i)
        Fingers({c + Vector2(-10.0f * i, 0), c + Vector2(50 + 10.0f * i, 0), c + Vector2(100, 20.0f * i)},
                TouchPhase::Moved);
    EXPECT_TRUE(rotator->isMultiTouch);
    EXPECT_FALSE(rotator->setup);
    EXPECT_FLOAT_EQ(CamX(), x);
    EXPECT_FLOAT_EQ(Yaw(), yaw);
}

TEST_F(CameraRotatorGarageTest, PinchingStillZoomsWhenTurningIsOff) {
    rotator->SetIsStarted(false);
    const Vector2 c = Centre();
    Fingers({c - Vector2(50, 0), c + Vector2(50, 0)}, TouchPhase::Began);
    for (int i = 0; i < 10; ++i) Fingers({c - Vector2(60, 0), c + Vector2(60, 0)}, TouchPhase::Moved);
    EXPECT_GT(CamX(), -15);
    // The gap grows by 20 pixels, from 100 to 120. At 0.2 units a pixel that allows at most 4
    // units, so x must end between -15 and -11.
    EXPECT_LT(CamX(), -15 + 20 * 0.2f + 1e-3f);
}

TEST_F(CameraRotatorGarageTest, TheWheelOverTheViewZoomsWithinTheSameBounds) {
    // Over a list drawn on top of the view the wheel is the list's.
    uitest::MakeImage(canvas, "List", {0, -400}, {1920, 200});
    Input::SetMousePosition(Centre() + Vector2(0, -400));
    Input::AddMouseScroll({0, 1});
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_FLOAT_EQ(CamX(), -15);

    Input::SetMousePosition(Centre());
    Input::AddMouseScroll({0, 1});
    for (int i = 0; i < 120; ++i) Frame();
    // One notch is worth 2 units, from -15 to -13. The frames before this check give the glide
    // time to finish.
    EXPECT_NEAR(CamX(), -13, 1e-3f) << "a notch forward brings the camera one step nearer";
    // Twenty notches would add 40 units to -13, so only the limit can stop the camera at -5.
    for (int n = 0; n < 20; ++n) {
        Input::AddMouseScroll({0, 1});
        Frame();
    }
    for (int i = 0; i < 120; ++i) Frame();
    EXPECT_FLOAT_EQ(CamX(), -5);
    // Thirty notches back would take off 60 units, far past the lower limit of -25.
    for (int n = 0; n < 30; ++n) {
        Input::AddMouseScroll({0, -1});
        Frame();
    }
    for (int i = 0; i < 120; ++i) Frame();
    EXPECT_FLOAT_EQ(CamX(), -25);
}
}  // namespace
