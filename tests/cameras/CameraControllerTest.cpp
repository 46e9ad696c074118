/*
 * Drives a chase camera made of two parts: a rig that moves towards the bike and takes its
 * heading, and a child pivot whose local offset and pitch depend on speed, boost and stretches of
 * track called halls. Most tests call Follow directly with a fixed step, so the bike stands still
 * and the numbers can be worked out by hand; a few run whole frames instead. The controller also
 * keeps a static instance, which SetTarget uses or creates, and the fixtures clear it because it
 * is shared between tests.
 */
#include <gtest/gtest.h>

#include "bike/MotocrossController.h"
#include "cameras/CameraController.h"
#include "helpers/TestWorld.h"
#include "platform/GameObject.h"
#include "routing/MotocrossWaypointTracker.h"
#include "state/StaticData.h"

namespace {

// Compares each axis on its own; a tolerance of 0 asks for equal values, and the label tells which
// of several vectors failed.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

/// A rig with its pivot, chasing a bike whose speed the test sets by hand.
class CameraControllerTest : public WorldTest {
protected:
    CameraControllerTest() {
        GameObject* bikeObject = GameObject::Create("Bike");
        bike = bikeObject->AddComponent<MotocrossController>();
        // Only its speed and heading matter here; its own driving stays off.
        bike->SetEnabled(false);
        // A top speed of 100 lets currentSpeed be read as a percentage.
        bike->maxSpeed = 100;

        GameObject* rigObject = GameObject::Create("CameraRig");
        pivot = GameObject::Create("Pivot")->transform();
        pivot->SetParent(rigObject->transform(), false);
        // The pivot starts at the controller's own standstill offsets, so a test that begins at
        // speed 0 begins settled.
        pivot->SetLocalPosition(Vector3(0, 2.5f, -5.6f));
        pivot->SetLocalEulerAngles(Vector3(11, 0, 0));
        rig = rigObject->AddComponent<CameraController>();
        rig->m_Target = bikeObject->transform();
        rig->motocross = bike;
        rig->pivot = pivot;
    }
    ~CameraControllerTest() override {
        // Boost level and instance are static and outlive the fixture; left set, they would carry
        // this test's boost and camera into the next one.
        StaticData::dValue = 0;
        CameraController::instance = nullptr;
    }
    void Ride(float seconds, float dt = 0.02f) {
        // Adding 0.5 rounds to the nearest step, so one second at 0.02 gives 50 steps even if the
        // float quotient falls just short of 50.
        const int steps = int(seconds / dt + 0.5f);
        for (int i = 0; i < steps; ++i) rig->Follow(dt);
    }

    MotocrossController* bike = nullptr;
    CameraController* rig = nullptr;
    Transform* pivot = nullptr;
};

struct PivotCase {
    const char* name;
    float speed;  // mph, with a top speed of 100
    float boost;  // the global boost level
    Vector3 position;
    Vector3 angles;
};

TEST_F(CameraControllerTest, PivotSettlesAtTheOffsetsOfItsSpeedAndBoost) {
    // Offsets run linearly between standstill and top speed: at half speed the height is midway
    // between 2.5 and 3.5 and the pitch midway between 11 and 15. Full boost at top speed adds 2
    // units of height, 5 of distance and 2 degrees.
    const PivotCase cases[] = {
        {"standstill", 0, 0, {0, 2.5f, -5.6f}, {11, 0, 0}},
        {"half speed", 50, 0, {0, 3.0f, -6.2f}, {13, 0, 0}},
        {"top speed", 100, 0, {0, 3.5f, -6.8f}, {15, 0, 0}},
        {"above top speed counts as top speed", 180, 0, {0, 3.5f, -6.8f}, {15, 0, 0}},
        {"boost at top speed", 100, 1, {0, 5.5f, -11.8f}, {17, 0, 0}},
        {"a boost level of 0.01 is no boost", 100, 0.01f, {0, 3.5f, -6.8f}, {15, 0, 0}},
        {"boost at standstill adds nothing", 0, 1, {0, 2.5f, -5.6f}, {11, 0, 0}},
    };
    // The cases share one rig, so each starts where the last one ended. The longest hop, into or
    // out of boost, is about 5.4 units, under three seconds at two units per second, so 12 s
    // leaves ample time to settle.
    for (const PivotCase& c : cases) {
        SCOPED_TRACE(c.name);
        bike->currentSpeed = c.speed;
        StaticData::dValue = c.boost;
        Ride(12);
        ExpectNear(pivot->localPosition(), c.position, 1e-3f, "position");
        ExpectNear(pivot->localEulerAngles(), c.angles, 1e-2f, "angles");
    }
}

TEST_F(CameraControllerTest, PivotMovesAtMostTwoUnitsAndTwoDegreesPerSecond) {
    bike->currentSpeed = 100;
    StaticData::dValue = 1;  // the farthest offset: about 6.9 units and 6 degrees away
    const Vector3 startPosition = pivot->localPosition();
    const float dt = 0.02f;
    Vector3 previous = startPosition;
    for (int step = 0; step < 50; ++step) {
        rig->Follow(dt);
        // The cap holds for each step, not just on average: 0.04 units for a step of 0.02 s, plus
        // a little for rounding.
        EXPECT_LE(Vec3::Distance(previous, pivot->localPosition()), 2 * dt + 1e-4f);
        previous = pivot->localPosition();
    }
    // One second in: two units along the way and two degrees up, not there yet.
    EXPECT_NEAR(Vec3::Distance(startPosition, pivot->localPosition()), 2.0f, 1e-3f);
    EXPECT_NEAR(pivot->localEulerAngles().x, 13.0f, 0.05f);
    // The second second covers as much as the first, 4 units and 4 degrees in total, which shows a
    // constant rate rather than one that slows near the goal.
    Ride(1);
    EXPECT_NEAR(Vec3::Distance(startPosition, pivot->localPosition()), 4.0f, 1e-3f);
    EXPECT_NEAR(pivot->localEulerAngles().x, 15.0f, 0.05f);
}

TEST_F(CameraControllerTest, AngleChangeIsLimitedWhereThePositionIsNot) {
    // Same position offsets, far apart angles: the angles ease in at two degrees per second.
    rig->finalPos = rig->startPos;
    rig->finalRot = Vector3(31, 0, 0);
    // Awake has already copied the offsets once, so it is called again by hand to take up the
    // changed ones. Five seconds at two degrees each then bring the pitch from 11 to 21, still
    // short of 31.
    rig->Awake();
    bike->currentSpeed = 100;
    Ride(5);
    EXPECT_NEAR(pivot->localEulerAngles().x, 21.0f, 0.05f);
    ExpectNear(pivot->localPosition(), rig->startPos, 1e-4f, "position");
}

struct HallCase {
    float progress;
    bool inHall;
};

TEST_F(CameraControllerTest, HallStretchesCountBothEnds) {
    rig->useHall = true;
    rig->distances = {{100, 120}, {300, 450}};
    // The order jumps in and out of the halls, so going back to the normal offsets is checked as
    // well as entering. 299.9 and 450.5 lie just outside, while 300 and 450 count as inside.
    const HallCase cases[] = {{299.9f, false}, {300, true}, {375, true}, {450, true},
                              {450.5f, false}, {100, true}, {120, true}, {200, false}};
    for (const HallCase& c : cases) {
        SCOPED_TRACE(c.progress);
        // The bike has no tracker in this test, so Follow leaves the progress set here alone.
        rig->prog = c.progress;
        rig->Follow(0.02f);
        // Tolerance 0, because the target offsets switch at once on entering a hall; only the
        // pivot eases towards them.
        ExpectNear(rig->pos2, c.inHall ? rig->finalPosHall : rig->finalPos, 0, "top-speed position");
        ExpectNear(rig->rot2, c.inHall ? rig->finalRotHall : rig->finalRot, 0, "top-speed angles");
    }
}

TEST_F(CameraControllerTest, HallProgressComesFromTheBikesTracker) {
    auto* tracker = bike->gameObject()->AddComponent<MotocrossWaypointTracker>();
    tracker->SetEnabled(false);
    // One lap of 1000 is done, so a total of 1400 becomes 400 within the lap, inside the hall from
    // 300 to 450.
    tracker->realTotalDistance = 1000;
    tracker->SetLapMultiplier(1);
    tracker->SetRealProgress(1400);  // 400 m into the second lap
    rig->useHall = true;
    rig->distances = {{300, 450}};
    rig->Follow(0.02f);
    EXPECT_EQ(rig->info.get(), tracker);
    EXPECT_FLOAT_EQ(rig->prog, 400);
    ExpectNear(rig->pos2, rig->finalPosHall, 0, "hall offset");

    // At top speed inside the hall the pivot settles at the hall's top-speed offsets.
    bike->currentSpeed = 100;
    // The angle sets the time needed: from 11 to 20 degrees takes 4.5 s at two per second, while
    // the position has only about 1.2 units to go.
    Ride(5);
    ExpectNear(pivot->localPosition(), Vector3(0, 2.7f, -6.8f), 1e-3f, "position");
    ExpectNear(pivot->localEulerAngles(), Vector3(20, 0, 0), 1e-2f, "angles");
}

TEST_F(CameraControllerTest, WithoutHallsTheOffsetsStayAsCreated) {
    // The progress lies inside this stretch, but useHall is left at its default, so the list must
    // have no effect.
    rig->distances = {{0, 1000}};
    rig->prog = 500;
    rig->Follow(0.02f);
    ExpectNear(rig->pos2, rig->finalPos, 0, "top-speed position");
}

TEST_F(CameraControllerTest, RigChasesThePositionAndOnlyTheHeadingOfTheBike) {
    bike->transform()->SetPosition(Vector3(10, 0, 20));
    // The bike leans and pitches; the rig must keep level.
    bike->transform()->SetEulerAngles(Vector3(20, 90, 30));
    bike->defaultRotationY = 90;
    rig->Follow(0.02f);
    // 13 per second over 0.02 s closes 26 % of the gap.
    ExpectNear(rig->transform()->position(), Vector3(2.6f, 0, 5.2f), 1e-4f, "one step");
    // Each step leaves 74 % of the gap, so after 150 more nothing measurable remains.
    Ride(3);
    ExpectNear(rig->transform()->position(), Vector3(10, 0, 20), 1e-3f, "caught up");
    const Vector3 rigAngles = rig->transform()->eulerAngles();
    EXPECT_NEAR(rigAngles.y, 90, 0.01f);
    // DeltaAngle is used because a tiny negative tilt may be reported as nearly 360 degrees.
    EXPECT_NEAR(Mathf::DeltaAngle(0, rigAngles.x), 0, 0.01f);
    EXPECT_NEAR(Mathf::DeltaAngle(0, rigAngles.z), 0, 0.01f);
}

TEST_F(CameraControllerTest, ZeroStepLeavesTheCameraUntouched) {
    // Position, heading, speed and boost are all set away from the rig's state, so a step that
    // moved anything would show in one of the exact comparisons.
    bike->transform()->SetPosition(Vector3(10, 5, 20));
    bike->defaultRotationY = 45;
    bike->currentSpeed = 100;
    StaticData::dValue = 1;
    const Vector3 rigPosition = rig->transform()->position();
    const Quaternion rigRotation = rig->transform()->rotation();
    const Vector3 pivotPosition = pivot->localPosition();
    const Quaternion pivotRotation = pivot->localRotation();
    rig->Follow(0);
    rig->Follow(-0.02f);
    EXPECT_EQ(rig->transform()->position(), rigPosition);
    EXPECT_EQ(rig->transform()->rotation(), rigRotation);
    EXPECT_EQ(pivot->localPosition(), pivotPosition);
    EXPECT_EQ(pivot->localRotation(), pivotRotation);
}

TEST_F(CameraControllerTest, PhysicsStepsDriveTheChase) {
    bike->transform()->SetPosition(Vector3(0, 0, 50));
    // Follow is not called by the test here; the engine's fixed steps of 0.02 s have to do it.
    Frames(120);  // two seconds at 60 frames per second, 100 physics steps
    EXPECT_NEAR(rig->transform()->position().z, 50, 1e-2f);
}

TEST_F(CameraControllerTest, FindsTheBikeAndPivotItIsMissing) {
    rig->motocross = nullptr;
    rig->pivot = nullptr;
    bike->transform()->SetPosition(Vector3(0, 0, 50));
    rig->Follow(0.02f);  // this step only looks for them
    EXPECT_EQ(rig->motocross.get(), bike);
    EXPECT_EQ(rig->pivot.get(), pivot);
    // The search step returns before moving, so the rig is still exactly at the origin although
    // its target is 50 away; the next step starts the chase.
    EXPECT_EQ(rig->transform()->position(), Vector3(0));
    rig->Follow(0.02f);
    EXPECT_GT(rig->transform()->position().z, 0);
}

TEST_F(CameraControllerTest, CreationCopiesTheSceneOffsets) {
    GameObject* go = GameObject::Create("Other");
    auto* other = go->AddComponent<CameraController>();
    // The newest controller becomes the instance, replacing the fixture's rig.
    EXPECT_EQ(CameraController::instance.get(), other);
    ExpectNear(other->pos, Vector3(0, 2.5f, -5.6f), 0, "pos");
    ExpectNear(other->rot, Vector3(11, 0, 0), 0, "rot");
    ExpectNear(other->pos2, Vector3(0, 3.5f, -6.8f), 0, "pos2");
    ExpectNear(other->rot2, Vector3(15, 0, 0), 0, "rot2");
    EXPECT_FLOAT_EQ(other->m_MoveSpeed, 13);
    EXPECT_FLOAT_EQ(other->m_TurnSpeed, 15);
    EXPECT_FLOAT_EQ(other->speedBoost, 2);
}

TEST_F(CameraControllerTest, SetTargetPointsTheSceneCameraAtTheBike) {
    // The point to follow may differ from the bike's own transform, while speed still comes from
    // the bike. The existing rig must be reused rather than a new one made.
    GameObject* spine = GameObject::Create("Spine");
    CameraController::SetTarget(spine->transform(), bike);
    EXPECT_EQ(CameraController::instance.get(), rig);
    EXPECT_EQ(rig->m_Target.get(), spine->transform());
    EXPECT_EQ(rig->motocross.get(), bike);
}

// Has no rig of its own, so SetTarget finds no controller and must create one.
class CameraControllerCreationTest : public WorldTest {
protected:
    ~CameraControllerCreationTest() override { CameraController::instance = nullptr; }
};

TEST_F(CameraControllerCreationTest, SetTargetWithoutAControllerMakesOneThatNeverMoves) {
    CameraController::instance = nullptr;
    GameObject* bikeObject = GameObject::Create("Bike");
    auto* bike = bikeObject->AddComponent<MotocrossController>();
    bike->SetEnabled(false);
    bikeObject->transform()->SetPosition(Vector3(0, 0, 30));
    CameraController::SetTarget(bikeObject->transform(), bike);
    GameObject* created = engine.FindByName("CameraController");
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->GetComponent<CameraController>(), CameraController::instance.get());
    EXPECT_EQ(CameraController::instance->m_Target.get(), bikeObject->transform());
    // The created object has no pivot child to find, so it stays at the origin for the whole
    // second although its target is 30 away.
    Frames(60);
    EXPECT_EQ(created->transform()->position(), Vector3(0));
    EXPECT_FALSE(CameraController::instance->pivot);
}

}  // namespace
