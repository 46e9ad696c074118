/*
 * Hangs a small ball from a kinematic one through a Joint and checks where it ends up after a
 * number of simulated frames. The fixture builds the balls; a test adds the joint to the moving
 * one, points connectedBody at the other and sets any anchor, axis and limits before running
 * frames.
 */
#include <gtest/gtest.h>

#include "helpers/TestWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace {
class JointTest : public WorldTest {
protected:
    Rigidbody* Ball(const char* name, Vector3 at, bool fixed) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        go->AddComponent<SphereCollider>()->radius = 0.1f;
        auto* rb = go->AddComponent<Rigidbody>();
        rb->mass = 1;
        rb->isKinematic = fixed;
        return rb;
    }
};

TEST_F(JointTest, AConeTwistJointHangsABodyFromItsAnchorAndHoldsTheSwingInsideTheCone) {
    Rigidbody* top = Ball("Top", {0, 5, 0}, true);
    Rigidbody* bob = Ball("Bob", {0.5f, 5, 0}, false);  // starts level with the anchor, to the side
    auto* joint = bob->gameObject()->AddComponent<Joint>();
    joint->connectedBody = top;
    // In Bob's local space: 0.5 - 0.5 = 0 puts the anchor on Top's centre, so the rod is 0.5 long.
    joint->anchor = {-0.5f, 0, 0};
    joint->axis = {-1, 0, 0};  // along the rod toward the anchor
    joint->swingSpan1 = joint->swingSpan2 = 30;
    Frames(300);
    EXPECT_TRUE(joint->IsBuilt());
    const Vector3 rod = bob->transform()->position() - top->transform()->position();
    EXPECT_NEAR(Vec3::Magnitude(rod), 0.5f, 0.02f);
    // Free it would swing right down; the cone keeps the rod within 30 degrees of level.
    EXPECT_LT(Vec3::Angle(rod, Vec3::right), 33.0f);
    // The lower bound shows that the ball sagged toward the edge of the cone and was not simply
    // held level.
    EXPECT_GT(Vec3::Angle(rod, Vec3::right), 20.0f);
}

TEST_F(JointTest, AHingeTurnsOnlyAboutItsAxisAndStopsAtItsLimits) {
    Rigidbody* top = Ball("Top", {0, 5, 0}, true);
    Rigidbody* arm = Ball("Arm", {0, 5, 0.5f}, false);
    auto* joint = arm->gameObject()->AddComponent<Joint>();
    joint->type = JointType::Hinge;
    joint->connectedBody = top;
    joint->anchor = {0, 0, -0.5f};
    joint->axis = {1, 0, 0};
    // Gravity pulls the arm from level toward straight down, 90 degrees away, so it comes to rest
    // against a limit at 40. The Abs below accepts either sign.
    joint->lowLimit = -40;
    joint->highLimit = 40;
    Frames(300);
    const Vector3 rod = arm->transform()->position() - top->transform()->position();
    EXPECT_NEAR(rod.x, 0, 0.01f);  // stays in the plane across the axis
    EXPECT_NEAR(Vec3::Magnitude(rod), 0.5f, 0.02f);
    EXPECT_NEAR(Vec3::Angle(rod, Vec3::forward), 40, 3);
    EXPECT_NEAR(Mathf::Abs(joint->HingeAngle()), 40, 3);
}

TEST_F(JointTest, DestroyingEitherBodyDropsTheJointSafely) {
    Rigidbody* top = Ball("Top", {0, 5, 0}, true);
    Rigidbody* bob = Ball("Bob", {0.5f, 5, 0}, false);
    auto* joint = bob->gameObject()->AddComponent<Joint>();
    joint->connectedBody = top;
    Frames(5);
    ASSERT_TRUE(joint->IsBuilt());
    Destroy(top->gameObject());
    Frames(30);
    EXPECT_FALSE(joint->IsBuilt());
    EXPECT_LT(bob->transform()->position().y, 4.9f);  // falls freely now
    // The component outlives the body it was connected to; a new connectedBody is enough to build
    // it again.
    Rigidbody* other = Ball("Other", {0, 2, 0}, true);
    joint->connectedBody = other;
    Frames(2);
    EXPECT_TRUE(joint->IsBuilt());
    // Takes the joint with it, so neither pointer may be used afterwards; the last frames only
    // have to run through.
    Destroy(bob->gameObject());
    Frames(2);
}
}  // namespace
