// The wheel and suspension visuals: the fork's travel, pointing parts, grip that grows with speed
// and the box that keeps the rider's lean target over the seat.
#include <gtest/gtest.h>

#include <cmath>

#include "bike/FrontSuspension.h"
#include "bike/MotocrossController.h"
#include "bike/PositionRotationLimiter.h"
#include "bike/StifnessController.h"
#include "bike/Suspension.h"
#include "helpers/TestTrack.h"
#include "helpers/TestWorld.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

namespace {
constexpr float kDt = 1.0f / 60.0f;

class SuspensionTest : public WorldTest {};

TEST_F(SuspensionTest, TheForkSlidesBetweenItsEndsAndStopsThereWhateverTheWheelDoes) {
    GameObject* bike = GameObject::Create("Bike");
    Transform* wheel = GameObject::Create("Wheel")->transform();
    Transform* legs = GameObject::Create("Legs")->transform();
    wheel->SetParent(bike->transform(), false);
    legs->SetParent(bike->transform(), false);
    auto* fork = bike->AddComponent<FrontSuspension>();
    fork->target = wheel;
    fork->wheel = wheel;
    fork->frontSuspension = legs;
    fork->minPos = {0, -0.3f, 0.03f};
    fork->maxPos = {0, 0, -0.05f};
    fork->minPosTargetY = -0.3f;
    fork->maxPosTargetY = 0;
    fork->minPosWheelZ = -0.05f;
    fork->maxPosWheelZ = 0.03f;
    struct Case {
        float wheelY;
        Vector3 legs;
        float wheelZ;
    } cases[] = {
        {-0.5f, {0, -0.3f, 0.03f}, 0.03f},      // hanging below full extension
        {-0.3f, {0, -0.3f, 0.03f}, 0.03f},      // full extension
        {-0.15f, {0, -0.15f, -0.01f}, -0.01f},  // half way
        {0, {0, 0, -0.05f}, -0.05f},            // full compression
        {0.2f, {0, 0, -0.05f}, -0.05f},         // pushed past it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wheelY);
        wheel->SetLocalPosition({0.01f, c.wheelY, 0.5f});
        Frames(1);
        EXPECT_LT(Vec3::Distance(legs->localPosition(), c.legs), 1e-5f);
        EXPECT_NEAR(wheel->localPosition().z, c.wheelZ, 1e-5f);
        EXPECT_FLOAT_EQ(wheel->localPosition().x, 0.01f);  // x and y stay the bike's
        EXPECT_FLOAT_EQ(wheel->localPosition().y, c.wheelY);
    }
}

TEST_F(SuspensionTest, APartKeepsPointingAtItsMountAsTheBikeLeans) {
    GameObject* bike = GameObject::Create("Bike");
    Transform* arm = GameObject::Create("Arm")->transform();
    Transform* axle = GameObject::Create("Axle")->transform();
    arm->SetParent(bike->transform(), false);
    axle->SetParent(bike->transform(), false);
    arm->SetLocalPosition({0, 0.55f, -0.12f});
    axle->SetLocalPosition({0, 0.3f, -0.72f});
    arm->gameObject()->AddComponent<Suspension>()->target = axle;
    bike->transform()->SetRotation(Quat::Euler(0, 40, 30));  // turned and leaning
    Frames(1);
    Vector3 toAxle = Vec3::Normalize(axle->position() - arm->position());
    EXPECT_GT(Vec3::Dot(arm->forward(), toAxle), 0.9999f);
    // Its side stays across the bike (it looks backward, so it is the bike's left): no roll of its own.
    EXPECT_NEAR(std::abs(Vec3::Dot(arm->right(), bike->transform()->right())), 1, 1e-3f);
}

class GripTest : public WorldTest {
protected:
    GripTest() {
        bike = GameObject::Create("Bike");
        controller = bike->AddComponent<MotocrossController>();
        controller->SetEnabled(false);  // only its speed is read here
        GameObject* w = GameObject::Create("Wheel");
        w->transform()->SetParent(bike->transform(), false);
        collider = w->AddComponent<WheelCollider>();
        collider->sidewaysFriction = {0.2f, 1.3f, 0.5f, 1.0f, 1.5f};
        grip = w->AddComponent<StifnessController>();
    }
    GameObject* bike;
    MotocrossController* controller;
    WheelCollider* collider;
    StifnessController* grip;
};

TEST_F(GripTest, SidewaysStiffnessRisesFromTenToSixtyMphAndNothingElseChanges) {
    struct Case {
        float mph, stiffness;
    } cases[] = {{0, 1}, {10, 1}, {35, 7}, {60, 13}, {90, 13}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mph);
        controller->currentSpeed = c.mph;
        Frames(1);
        const WheelFrictionCurve& f = collider->sidewaysFriction;
        EXPECT_NEAR(f.stiffness, c.stiffness, 1e-4f);
        EXPECT_FLOAT_EQ(f.extremumSlip, 0.2f);
        EXPECT_FLOAT_EQ(f.extremumValue, 1.3f);
        EXPECT_FLOAT_EQ(f.asymptoteSlip, 0.5f);
        EXPECT_FLOAT_EQ(f.asymptoteValue, 1.0f);
    }
    EXPECT_EQ(grip->controller.get(), controller);
}

// The real bike on the test circuit's grid, lifted into the air and landing again.
class LeanBoxTest : public WorldTest {
protected:
    ~LeanBoxTest() override { Resources::Clear(); }
    TestTrack track = TestTrack::Build();
};

TEST_F(LeanBoxTest, InTheAirTheForwardBoundDropsAndAfterLandingItEasesBack) {
    Random::InitState(3);
    GameObject* bike = SpawnRider(track, "bikes/Rider1", 0);
    ASSERT_NE(bike, nullptr);
    auto* limiter = bike->GetComponentInChildren<PositionRotationLimiter>();
    ASSERT_NE(limiter, nullptr);
    auto* controller = bike->GetComponent<MotocrossController>();
    Input::SetAxis("Brake", 1);  // started, held on the grid
    controller->StartRace();
    Frames(180, kDt);
    ASSERT_TRUE(controller->IsOnGround());
    EXPECT_NEAR(limiter->height, limiter->maxPos.z, 1e-3f);

    bike->transform()->SetPosition(bike->transform()->position() + Vector3(0, 1.2f, 0));
    controller->rb->SetVelocity(Vec3::zero);
    Frames(2, kDt);
    ASSERT_FALSE(controller->IsOnGround());
    float lowest = limiter->height;
    for (int i = 0; i < 90 && !controller->IsOnGround(); ++i) {
        Frames(1, kDt);
        lowest = std::min(lowest, limiter->height);
        EXPECT_LE(limiter->transform()->localPosition().z, limiter->height + 1e-5f);
    }
    EXPECT_LT(lowest, limiter->maxPos.z * 0.75f) << "the bound moved toward maxPosJump in the air";
    // Back on the ground it eases up at timeLerp per second: about 63 % of the way in a second.
    const float landed = limiter->height;
    Frames(int(1 / kDt), kDt);
    const float share = (limiter->height - landed) / (limiter->maxPos.z - landed);
    EXPECT_GT(share, 0.5f);
    EXPECT_LT(share, 0.75f);
    EXPECT_FALSE(controller->isFalling);
}
}  // namespace
