/*
 * Steps single bodies or small scenes by 0.02 s at a time and checks their motion against formulas
 * or simple geometry. Parameterised suites drive a body through damping, force modes and freeze
 * flags; the other tests follow a body together with its object as it is teleported, paused,
 * copied, parented, put to sleep or given bad numbers. Continuous forces last for one step, so
 * loops add them again before each Step, while the settings on a body stay until changed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsTestScene.h"
#include "platform/Log.h"
#include "platform/physics/Physics.h"

using namespace physics_test;

TEST(Rigidbody, FallingSphereFollowsGravity) {
    Engine engine;
    Rigidbody* rb = Ball(engine, Vector3(0, 100, 0));
    const float g = 9.81f;
    for (int i = 1; i <= 150; ++i) {
        Step(engine);
        float t = float(i) * kDt;
        // The tolerance is 1% of the expected speed, so it is tightest on the first steps: about
        // 0.002 m/s at step 1.
        ASSERT_NEAR(rb->velocity().y, -g * t, 0.01f * g * t) << "step " << i;
    }
    // 150 steps of 0.02 s are 3 s, so the formula gives 44.15 m. Updating velocity before position
    // would sum to 44.44 m, which still fits the 1% band.
    float drop = 100 - rb->position().y, expected = 0.5f * g * 3.0f * 3.0f;
    EXPECT_NEAR(drop, expected, 0.01f * expected);
    // After a step the object's transform has to follow the body.
    EXPECT_NEAR(rb->transform()->position().y, rb->position().y, 1e-4f);
}

struct DragCase {
    float drag, angularDrag;
    bool gravity;
};

class RigidbodyDrag : public ::testing::TestWithParam<DragCase> {};

TEST_P(RigidbodyDrag, FollowsTheGameEngineFormulaOverManySteps) {
    const DragCase c = GetParam();
    Engine engine;
    Rigidbody* rb = Ball(engine, Vector3(0, 1000, 0));
    rb->drag = c.drag;
    rb->angularDrag = c.angularDrag;
    rb->useGravity = c.gravity;
    rb->SetVelocity(Vector3(0, 0, 10));
    rb->SetAngularVelocity(Vector3(0, 3, 0));
    // Reference values, stepped beside the engine in double precision so that their own rounding
    // stays negligible. The spin of 3 is below the cap of 7 checked in the next test.
    double vz = 10, vy = 0, wy = 3;
    for (int i = 0; i < 200; ++i) {
        Step(engine);
        vz = vz / (1 + c.drag * kDt);
        // Gravity goes in before the division, so it is damped in the same step. With drag 10 the
        // speed levels off at -9.81 / 10 = -0.981 m/s, where gain and loss cancel.
        vy = (vy - (c.gravity ? 9.81 * kDt : 0)) / (1 + c.drag * kDt);
        wy = wy / (1 + c.angularDrag * kDt);
    }
    EXPECT_NEAR(rb->velocity().z, vz, 1e-3 * 10);
    // Without gravity vy stays 0, so the max keeps the tolerance from shrinking to nothing.
    EXPECT_NEAR(rb->velocity().y, vy, 1e-3 * std::max(1.0, std::fabs(vy)));
    EXPECT_NEAR(rb->angularVelocity().y, wy, 1e-3 * 3);
}

INSTANTIATE_TEST_SUITE_P(Cases, RigidbodyDrag,
                         ::testing::Values(DragCase{0, 0, false}, DragCase{0.5f, 0.05f, false},
                                           DragCase{2, 1, true}, DragCase{10, 5, true}));

TEST(Rigidbody, AngularVelocityIsCappedAtItsMaximum) {
    Engine engine;
    Rigidbody* rb = Ball(engine, Vector3(0, 10, 0));
    rb->useGravity = false;
    // With damping off, only the cap can bring the spin of 50 down to 7.
    rb->angularDrag = 0;
    rb->SetAngularVelocity(Vector3(0, 50, 0));
    Step(engine);
    EXPECT_NEAR(glm::length(rb->angularVelocity()), 7.0f, 1e-3f);
}

struct ForceCase {
    ForceMode mode;
    Vector3 expectedVelocity;  // after one step, mass 2, from rest, input (4, 0, 0)
};

class RigidbodyForceMode : public ::testing::TestWithParam<ForceCase> {};

TEST_P(RigidbodyForceMode, ChangesVelocityAsItsModeSays) {
    Engine engine;
    Rigidbody* rb = Ball(engine, Vector3(0, 10, 0), 0.5f, 2);
    rb->useGravity = false;
    Step(engine);
    rb->AddForce(Vector3(4, 0, 0), GetParam().mode);
    Step(engine);
    Vector3 v = rb->velocity();
    EXPECT_NEAR(v.x, GetParam().expectedVelocity.x, 1e-4f);
    EXPECT_NEAR(v.y, 0, 1e-6f);
    // Continuous forces end with the step.
    Step(engine);
    // No force was added before this step. One that lingered would raise x again, by 0.04 in the
    // Force case.
    EXPECT_NEAR(rb->velocity().x, v.x, 1e-5f);
}

// Force and Impulse divide by the mass of 2, the other two ignore it; Force and Acceleration also
// scale with the step. The input of 4 thus gives 4 / 2 * 0.02 = 0.04, 4 * 0.02 = 0.08, 4 / 2 = 2
// and 4.
INSTANTIATE_TEST_SUITE_P(Modes, RigidbodyForceMode,
                         ::testing::Values(ForceCase{ForceMode::Force, {4 / 2.0f * kDt, 0, 0}},
                                           ForceCase{ForceMode::Acceleration, {4 * kDt, 0, 0}},
                                           ForceCase{ForceMode::Impulse, {2, 0, 0}},
                                           ForceCase{ForceMode::VelocityChange, {4, 0, 0}}));

TEST(Rigidbody, ForceAtAPointAlsoTurnsTheBody) {
    Engine engine;
    Rigidbody* rb = Ball(engine, Vector3(0, 10, 0));
    rb->useGravity = false;
    rb->angularDrag = 0;
    // The body's centre is at (0, 10, 0), so the point is 0.5 to its side along x. The full
    // impulse still goes into the linear motion: 1 on a mass of 1 gives 1 m/s.
    rb->AddForceAtPosition(Vector3(0, 0, 1), Vector3(0.5f, 10, 0), ForceMode::Impulse);
    Step(engine);
    EXPECT_NEAR(rb->velocity().z, 1, 1e-4f);
    // r × F = (0.5, 0, 0) × (0, 0, 1) = (0, -0.5, 0): turns about -y.
    EXPECT_LT(rb->angularVelocity().y, -0.1f);
    // The push follows the body's own z axis, which has already turned a little about y. The sum
    // along world z is therefore just under 2, and the bound of 1.5 leaves room for that.
    rb->AddRelativeForce(Vector3(0, 0, 1), ForceMode::VelocityChange);
    rb->AddTorque(Vector3(0, 1, 0), ForceMode::VelocityChange);
    Step(engine);
    EXPECT_GT(rb->velocity().z, 1.5f);
}

// Array indices 0, 1 and 2 stand for x, y and z. They restate the flags per axis and must be kept
// in line with constraints.
struct FreezeCase {
    RigidbodyConstraints constraints;
    bool frozenPos[3];
    bool frozenRot[3];
};

class RigidbodyConstraintsTest : public ::testing::TestWithParam<FreezeCase> {};

TEST_P(RigidbodyConstraintsTest, FrozenAxesStayFrozenUnderForces) {
    const FreezeCase c = GetParam();
    Engine engine;
    Rigidbody* rb = Ball(engine, Vector3(1, 50, 2));
    // A sphere alone turns equally easily about any axis, which would hide a frozen axis picking
    // up spin from the others.
    rb->gameObject()->AddComponent<BoxCollider>()->size = Vector3(0.5f, 2, 1);  // uneven inertia
    rb->constraints = c.constraints;
    Vector3 p0 = rb->position();
    for (int i = 0; i < 100; ++i) {
        // The pushes reach every axis. With an arm of (1, 1, 0) the off-centre force adds a torque
        // of (5, -5, 0), making (8, -7, 5) in total, and the upward 20 outweighs gravity on the 1
        // kg body, so no axis cancels out.
        rb->AddForce(Vector3(30, 20, -40));
        rb->AddTorque(Vector3(3, -2, 5));
        rb->AddForceAtPosition(Vector3(0, 0, 5), rb->position() + Vector3(1, 1, 0));
        Step(engine);
    }
    Vector3 p = rb->position(), w = rb->angularVelocity();
    Vector3 axes[3] = {Vec3::right, Vec3::up, Vec3::forward};
    for (int a = 0; a < 3; ++a) {
        if (c.frozenPos[a]) {
            EXPECT_NEAR(p[a], p0[a], 1e-4f) << "position axis " << a;
        } else {
            // A free axis must really move; otherwise a body stuck altogether would pass the
            // frozen checks.
            EXPECT_GT(std::fabs(p[a] - p0[a]), 0.5f) << "position axis " << a;
        }
        if (c.frozenRot[a]) {
            EXPECT_NEAR(w[a], 0, 1e-5f) << "rotation axis " << a;
        }
    }
    // A body frozen in all but one rotation axis keeps that axis where it was.
    int freeRot = -1, frozenCount = 0;
    // freeRot ends up as the last free axis, so it identifies the free axis only when exactly two
    // are frozen, as the next condition requires. With x and z frozen it is 1, the y axis.
    for (int a = 0; a < 3; ++a) c.frozenRot[a] ? ++frozenCount : (freeRot = a);
    if (frozenCount == 2) {
        EXPECT_NEAR(glm::dot(rb->rotation() * axes[freeRot], axes[freeRot]), 1, 1e-4f);
    }
    if (frozenCount == 3) {
        // With no free rotation the body must keep its starting orientation, not merely have zero
        // spin at the end.
        EXPECT_NEAR(Quat::Angle(rb->rotation(), Quat::Identity()), 0, 0.01f);
    }

    // Releasing every constraint at once lets all axes move again.
    rb->constraints = RigidbodyConstraints::None;
    // A new starting point, so that movement made before the release does not count.
    Vector3 p1 = rb->position();
    for (int i = 0; i < 20; ++i) {
        rb->AddForce(Vector3(30, 20, -40));
        rb->AddTorque(Vector3(3, -2, 5));
        Step(engine);
    }
    for (int a = 0; a < 3; ++a) {
        EXPECT_GT(std::fabs(rb->position()[a] - p1[a]), 0.01f) << "released axis " << a;
        EXPECT_GT(std::fabs(rb->angularVelocity()[a]), 1e-3f) << "released rotation " << a;
    }
}

// The sets cover one frozen position axis, a mix that leaves only rotation about y free, all
// rotations, and all six axes.
INSTANTIATE_TEST_SUITE_P(
    Sets, RigidbodyConstraintsTest,
    ::testing::Values(
        FreezeCase{RigidbodyConstraints::FreezePositionX, {true, false, false}, {false, false, false}},
        FreezeCase{RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotationX |
                       RigidbodyConstraints::FreezeRotationZ,
                   {false, true, false},
                   {true, false, true}},
        FreezeCase{RigidbodyConstraints::FreezeRotation, {false, false, false}, {true, true, true}},
        FreezeCase{RigidbodyConstraints::FreezeAll, {true, true, true}, {true, true, true}}));

TEST(Rigidbody, TeleportThroughTheTransformKeepsTheVelocity) {
    Engine engine;
    Rigidbody* rb = Ball(engine, Vector3(0, 10, 0));
    rb->useGravity = false;
    rb->SetVelocity(Vector3(1, 0, 0));
    Step(engine, 5);
    rb->transform()->SetPosition(Vector3(100, 20, 30));
    Step(engine);
    // The step starts from the new place and adds one step of travel at 1 m/s: 100 + 0.02.
    EXPECT_NEAR(rb->position().x, 100 + kDt, 1e-4f);
    EXPECT_NEAR(rb->position().y, 20, 1e-4f);
    EXPECT_NEAR(rb->velocity().x, 1, 1e-5f);
}

TEST(Rigidbody, RotationSetEveryStepIsHeldWithoutJitter) {
    Engine engine;
    Ground(engine);
    GameObject* box = engine.CreateObject("Crate");
    box->AddComponent<BoxCollider>()->size = Vector3(1, 0.5f, 2);
    box->transform()->SetPosition(Vector3(0, 0.25f, 0));
    auto* rb = box->AddComponent<Rigidbody>();
    rb->mass = 50;
    Step(engine, 50);
    // The height is taken after a second of settling, so later changes come from the rotation
    // calls and not from the landing.
    float y0 = rb->position().y;
    for (int i = 0; i < 100; ++i) {
        Quaternion target = Quat::Euler(0, float(i), 0);
        rb->SetRotation(target);
        Step(engine);
        // The target turns by 1 degree per step while the crate touches the ground. Contact and
        // friction may hold it back by less than 0.05 degrees.
        ASSERT_LT(Quat::Angle(rb->rotation(), target), 0.05f) << "step " << i;
        ASSERT_NEAR(rb->position().y, y0, 2e-3f) << "step " << i;
    }
    EXPECT_LT(Quat::Angle(box->transform()->rotation(), Quat::Euler(0, 99, 0)), 0.05f);
    // Takes effect in the next step, which carries the crate the whole 3 m at once.
    rb->MovePosition(Vector3(3, 0.25f, 0));
    Step(engine);
    EXPECT_NEAR(box->transform()->position().x, 3, 1e-2f);
}

TEST(Rigidbody, ComesAndGoesWithItsObject) {
    Engine engine;
    Ground(engine);
    Rigidbody* rb = Ball(engine, Vector3(0, 5, 0));
    PhysicsWorld* world = engine.GetSubsystem<PhysicsWorld>();
    Step(engine);
    // Counted with the ball and the ground present; the later counts are compared with this one.
    int withBall = world->ObjectCount();
    rb->SetVelocity(Vector3(2, 0, 0));
    rb->gameObject()->SetActive(false);
    // Checked without a step in between: deactivating takes the body out of the world at once.
    EXPECT_EQ(world->ObjectCount(), withBall - 1);
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 20, 0), Vec3::down, 14.0f));
    Step(engine, 10);
    rb->gameObject()->SetActive(true);
    Step(engine);
    EXPECT_EQ(world->ObjectCount(), withBall);
    EXPECT_NEAR(rb->velocity().x, 2, 1e-4f);  // kept across the pause
    rb->GetComponent<SphereCollider>()->SetEnabled(false);
    // The ray runs from 3 above the centre down to it, so it would meet the ball's surface after
    // 2.5. Disabling the collider alone must hide it, again without a step.
    EXPECT_FALSE(Physics::Raycast(rb->position() + Vector3(0, 3, 0), Vec3::down, 3.0f));
    rb->GetComponent<SphereCollider>()->SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast(rb->position() + Vector3(0, 3, 0), Vec3::down, 3.0f));
    // Destroys the ball immediately, so rb must not be used from here on. The final step has to
    // run without it.
    engine.DestroyImmediate(rb->gameObject());
    EXPECT_EQ(world->ObjectCount(), withBall - 1);
    Step(engine);
}

TEST(Rigidbody, ACopyKeepsItsSettingsAndSimulates) {
    Engine engine;
    Ground(engine);
    GameObject* original = engine.CreateObject("Crate");
    auto* rb = original->AddComponent<Rigidbody>();
    rb->mass = 7;
    rb->drag = 0.3f;
    // Keeps the child sphere straight above the root. If the body could roll, the root would not
    // have to come to rest at y = 0.
    rb->constraints = RigidbodyConstraints::FreezeRotation;
    GameObject* child = engine.CreateObject("Shell");
    child->transform()->SetParent(original->transform(), false);
    child->transform()->SetLocalPosition(Vector3(0, 0.5f, 0));
    child->AddComponent<SphereCollider>()->radius = 0.5f;
    original->transform()->SetPosition(Vector3(0, 3, 0));

    // The original has not been stepped yet, and its only collider sits on the child, so the
    // copy's body has to pick up the copied child. The 10 m distance keeps the pair from touching.
    GameObject* copy = engine.Instantiate(original, Vector3(10, 3, 0), Quat::Identity());
    auto* crb = copy->GetComponent<Rigidbody>();
    ASSERT_NE(crb, nullptr);
    EXPECT_EQ(crb->mass, 7);
    EXPECT_EQ(crb->drag, 0.3f);
    EXPECT_EQ(crb->constraints, RigidbodyConstraints::FreezeRotation);
    Step(engine, 150);
    // Both rest on the ground on their child sphere (centre 0.5 above the root).
    EXPECT_NEAR(copy->transform()->position().y, 0, 0.02f);
    EXPECT_NEAR(original->transform()->position().y, 0, 0.02f);
    EXPECT_NEAR(copy->transform()->position().x, 10, 1e-3f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(10, 5, 0), Vec3::down, hit));
    // The collider belongs to the child, but the hit reports the body on the root above it.
    EXPECT_EQ(hit.rigidbody(), crb);
    EXPECT_EQ(hit.collider->gameObject()->name, "Shell");
}

TEST(Rigidbody, KinematicBodyPushesAndIsNotPushed) {
    Engine engine;
    GameObject* paddle = engine.CreateObject("Paddle");
    paddle->AddComponent<BoxCollider>()->size = Vector3(1, 1, 1);
    auto* krb = paddle->AddComponent<Rigidbody>();
    krb->isKinematic = true;
    Rigidbody* ball = Ball(engine, Vector3(0, 0, 2));
    ball->useGravity = false;
    Step(engine);
    for (int i = 0; i < 40; ++i) {
        // Moved through the transform alone, 0.05 per step or 2.5 m/s. The gap to the ball is 2 -
        // 0.5 - 0.5 = 1, so contact comes after about 20 of the 40 moves.
        paddle->transform()->SetPosition(Vector3(0, 0, 0.05f * float(i)));
        Step(engine);
    }
    // The last index is 39, so the paddle must stand exactly where it was put, at 1.95, despite
    // the contact.
    EXPECT_NEAR(paddle->transform()->position().z, 0.05f * 39, 1e-5f);
    EXPECT_GT(ball->position().z, 2.5f);
    EXPECT_GT(ball->velocity().z, 0.5f);
}

TEST(Rigidbody, ASleepingBodyFallsWhenItsSupportGoes) {
    Engine engine;
    GameObject* shelf = engine.CreateObject("Shelf");
    shelf->AddComponent<BoxCollider>()->size = Vector3(4, 0.2f, 4);
    // The shelf's top is at 0.1 and the radius is 0.5, so the ball starts in its resting position
    // at 0.6.
    Rigidbody* ball = Ball(engine, Vector3(0, 0.6f, 0));
    Step(engine, 300);  // long enough to fall asleep
    EXPECT_NEAR(ball->position().y, 0.6f, 0.01f);
    EXPECT_TRUE(ball->IsSleeping());
    ball->WakeUp();
    EXPECT_FALSE(ball->IsSleeping());
    shelf->SetActive(false);
    Step(engine, 50);
    // One second of free fall is about 4.9 m, which would bring the ball from 0.6 to about -4.3.
    EXPECT_LT(ball->position().y, -2);
}

TEST(Rigidbody, NonNumbersFromGameCodeAreRefusedWithALogLine) {
    Engine engine;
    Rigidbody* rb = Ball(engine, Vector3(0, 10, 0));
    Step(engine);
    // Opened before the bad calls so that their messages are caught.
    LogCapture log;
    const float nan = std::nanf("");
    rb->SetVelocity(Vector3(nan, 0, 0));
    rb->AddForce(Vector3(0, nan, 0));
    rb->SetRotation(Quaternion(nan, 0, 0, 0));
    rb->SetPosition(Vector3(0, nan, 0));
    Step(engine);
    EXPECT_TRUE(log.Contains("not a number"));
    // NaN spreads through arithmetic: had the bad force been accepted, it would have passed
    // through the velocity into this position during the step.
    EXPECT_TRUE(std::isfinite(rb->position().y));
    EXPECT_TRUE(std::isfinite(rb->velocity().x));
    EXPECT_TRUE(std::isfinite(rb->rotation().w));
}

TEST(Rigidbody, ABodyBelowAnotherMovesOnItsOwn) {
    Engine engine;
    // The bone's body comes first, so the simulation meets it before its carrier.
    GameObject* bone = engine.CreateObject("Bone");
    bone->AddComponent<SphereCollider>()->radius = 0.2f;
    auto* brb = bone->AddComponent<Rigidbody>();
    brb->isKinematic = true;  // carried while riding
    GameObject* carrier = engine.CreateObject("Carrier");
    carrier->AddComponent<BoxCollider>()->size = Vector3(1, 0.2f, 1);
    auto* crb = carrier->AddComponent<Rigidbody>();
    // Keeps the carrier at y = 0, so the bone rides at a steady -2.
    crb->useGravity = false;
    crb->constraints = RigidbodyConstraints::FreezeRotation;
    bone->transform()->SetParent(carrier->transform(), false);
    bone->transform()->SetLocalPosition(Vector3(0, -2, 0));
    Step(engine);
    crb->SetVelocity(Vector3(5, 0, 0));
    Step(engine, 25);
    // Kinematic below a moving body: it goes along.
    EXPECT_NEAR(bone->transform()->position().x, carrier->transform()->position().x, 1e-3f);
    // Released (as a ragdoll bone at a crash): it keeps the carrier's speed, then falls on its own.
    brb->isKinematic = false;
    Step(engine);
    float x0 = bone->transform()->position().x;
    EXPECT_NEAR(brb->velocity().x, 5, 0.5f);
    // Removes the inherited 5 m/s; any further sideways movement of the bone would then come from
    // its parent.
    brb->SetVelocity(Vector3(0));
    Step(engine, 50);
    EXPECT_NEAR(bone->transform()->position().x, x0, 0.01f);  // not dragged along
    // One second of free fall from -2 is about 4.9 m; 4 is enough to tell it from hanging under
    // the carrier.
    EXPECT_LT(bone->transform()->position().y, -2 - 4.0f);
    // The parent moves on meanwhile, so the bone's world position must be taken from its own body
    // and not from a fixed local offset.
    EXPECT_NEAR(brb->position().y, bone->transform()->position().y, 1e-4f);
    // In the same second the carrier covers about 5 m, which is what the bone would have moved if
    // dragged along.
    EXPECT_GT(carrier->transform()->position().x, x0 + 4.5f);
}

TEST(Rigidbody, AColliderPutUnderABodyJoinsIt) {
    Engine engine;
    Ground(engine);
    GameObject* crate = engine.CreateObject("Crate");
    crate->AddComponent<BoxCollider>()->size = Vector3(1, 1, 1);
    crate->transform()->SetPosition(Vector3(0, 4, 0));
    Rigidbody* ball = Ball(engine, Vector3(0, 6, 0));
    // Holds the ball in the air while the crate, which has no body yet, is shown to stay put.
    ball->useGravity = false;
    Step(engine, 5);
    EXPECT_NEAR(crate->transform()->position().y, 4, 1e-5f);  // static so far
    crate->transform()->SetParent(ball->transform(), true);
    ball->useGravity = true;
    Step(engine, 150);
    // The pair falls as one and rests on the crate's bottom face.
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.03f);
    // The crate never gets a Rigidbody of its own; its collider must report the one on its new
    // parent.
    EXPECT_EQ(crate->GetComponent<BoxCollider>()->attachedRigidbody(), ball);
}
