/*
 * Checks how the computer rider turns its situation into speed, throttle and steering. The AIRules
 * tests set the tuning fields and call the rule methods directly with plain numbers, without
 * running a frame. The AIDriver tests build whole bikes to check what happens without a target,
 * how the target is found and which random tuning each rider draws.
 */
#include <gtest/gtest.h>

#include "bike/MotocrossController.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "routing/MotocrossAIController.h"

namespace {
struct AIRules : ::testing::Test {
    // Members are built in the order they are declared, so the engine must stay above the objects
    // created in it.
    Engine engine;
    GameObject* bike = GameObject::Create("Bike");
    MotocrossAIController* ai = bike->AddComponent<MotocrossAIController>();
};
}  // namespace

TEST_F(AIRules, WantedSpeedByBrakeCondition) {
    using C = MotocrossAIController::Caution;
    struct Case {
        BrakeCondition condition;
        C caution;
        float expected;  // share of maxSpeed
    } cases[] = {
        {BrakeCondition::NeverBrake, {100, 0, 180}, 1},
        {BrakeCondition::TargetDistance, {0, 5, 0}, 0.525f},    // half caution from a target 5 m ahead
        {BrakeCondition::TargetDistance, {0, 0, 0}, 0.05f},     // target at the bike: full caution
        {BrakeCondition::TargetDistance, {0, 10, 0}, 1},        // at the caution distance: none
        {BrakeCondition::TargetDistance, {25, 30, 0}, 0.525f},  // spin of half the caution angle
        {BrakeCondition::TargetDirectionDifference, {0, 0, 25}, 0.525f},
        {BrakeCondition::TargetDirectionDifference, {60, 0, 10}, 0.05f},
    };
    for (const Case& c : cases) {
        ai->m_BrakeCondition = c.condition;
        ai->m_CautiousSpeedFactor = 0.05f;
        ai->m_CautiousMaxDistance = 10;
        ai->m_CautiousMaxAngle = 50;
        EXPECT_NEAR(ai->WantedSpeed(80, c.caution), c.expected * 80, 1e-3f) << int(c.condition);
    }
}

TEST_F(AIRules, RandomisedRiderOnlyLetsGoWhenTooFast) {
    ai->m_BrakeSensitivity = 0;
    ai->m_AccelSensitivity = 1;
    ai->SetMinimumSpeed(0.3f);
    // The wanted speed comes first, then the current one. Being 20 too fast times a brake
    // sensitivity of 0 gives no braking, and the minimum then lifts the throttle to 0.3.
    float accel = ai->ThrottleFor(40, 60);
    EXPECT_EQ(accel, 0);
    EXPECT_EQ(ai->LimitThrottle(accel, false, 0.02f), 0.3f);
    // 20 too slow times 1 is cut to full throttle.
    EXPECT_EQ(ai->ThrottleFor(60, 40), 1);
    ai->m_BrakeSensitivity = 0.1f;
    // 5 too fast x 0.1 = half braking.
    EXPECT_NEAR(ai->ThrottleFor(40, 45), -0.5f, 1e-5f);
}

TEST_F(AIRules, ThrottleHeldLowOffTheRoadAndForTwoSecondsAfter) {
    ai->SetMinimumSpeed(0.2f);
    const float dt = 0.02f;
    // Off the road the throttle is held between -0.5 and 0.25, which limits braking as well as
    // driving.
    EXPECT_EQ(ai->LimitThrottle(1, true, dt), 0.25f);
    EXPECT_EQ(ai->LimitThrottle(-1, true, dt), -0.5f);
    EXPECT_TRUE(ai->JustOutTrack());
    int limitedSteps = 0;
    // Only steps that are really held at 0.25 count, so the total measures the limit itself and
    // not just the flag. Two seconds are about 100 steps of 0.02.
    while (ai->JustOutTrack() && limitedSteps < 1000)
        if (ai->LimitThrottle(1, false, dt) == 0.25f) ++limitedSteps;
    EXPECT_NEAR(limitedSteps * dt, 2.0f, dt * 1.5f);
    EXPECT_EQ(ai->LimitThrottle(0, false, dt), 0.2f);  // back to the road's minimum
    // A respawn lifts the limit at once.
    ai->LimitThrottle(1, true, dt);
    ai->SetJustOutTrack(false);
    EXPECT_EQ(ai->LimitThrottle(1, false, dt), 1);
}

TEST_F(AIRules, SteerTowardTheAimReversedWhenRollingBack) {
    ai->m_SteerSensitivity = 0.05f;
    // The angle times 0.05 gives the steering: 45 degrees would be 2.25 and is cut to 1.
    EXPECT_NEAR(ai->SteerToward({1, 0, 1}, 10), 1, 1e-5f);             // 45 degrees right: full lock
    // 0.1763 is the tangent of 10 degrees, and 10 x 0.05 = 0.5. A negative speed flips the sign
    // below, while standing still steers as if going forward.
    EXPECT_NEAR(ai->SteerToward({-0.1763f, 0, 1}, 10), -0.5f, 1e-3f);  // 10 degrees left
    EXPECT_NEAR(ai->SteerToward({-0.1763f, 0, 1}, -3), 0.5f, 1e-3f);
    EXPECT_NEAR(ai->SteerToward({-0.1763f, 0, 1}, 0), -0.5f, 1e-3f);
}

TEST(AIDriver, IdleWithoutTargetOrBeforeStart) {
    Engine engine;
    GameObject* bike = GameObject::Create("Bike");
    auto* controller = bike->AddComponent<MotocrossController>();
    auto* ai = bike->AddComponent<MotocrossAIController>();
    // Gives the controller requests that are not zero, so the test fails if the idle driver merely
    // leaves them alone.
    controller->Move(0.4f, 0.8f, 0.3f, 0);
    engine.Frame(0.05f);
    EXPECT_EQ(controller->SteerRequest(), 0);
    EXPECT_EQ(controller->Torque(), 0);
    EXPECT_EQ(controller->Brake(), -1);
    EXPECT_EQ(ai->GetTarget(), nullptr);
}

TEST(AIDriver, FindsTheTargetChildOrItsFirstChild) {
    Engine engine;
    GameObject* bike = GameObject::Create("Bike");
    GameObject* target = GameObject::Create("Target");
    target->transform()->SetParent(bike->transform());
    GameObject* offset = GameObject::Create("Offset");
    offset->transform()->SetParent(target->transform());
    auto* ai = bike->AddComponent<MotocrossAIController>();
    // The child of the target wins over the target itself. The objects are in place before the
    // component is added, and the answer needs no frame.
    EXPECT_EQ(ai->GetTarget(), offset->transform());

    GameObject* plain = GameObject::Create("Bike2");
    GameObject* plainTarget = GameObject::Create("Target");
    plainTarget->transform()->SetParent(plain->transform());
    EXPECT_EQ(plain->AddComponent<MotocrossAIController>()->GetTarget(), plainTarget->transform());
}

TEST(AIDriver, RandomDrawsStayInTheirRanges) {
    Engine engine;
    // A fixed seed makes a failure repeatable, and twenty riders give twenty sets of draws.
    Random::InitState(99);
    for (int i = 0; i < 20; ++i) {
        auto* ai = GameObject::Create("Bike")->AddComponent<MotocrossAIController>();
        engine.Frame(0.02f);
        EXPECT_GE(ai->m_CautiousSpeedFactor, 0.03f);
        EXPECT_LE(ai->m_CautiousSpeedFactor, 0.1f);
        EXPECT_GE(ai->m_SteerSensitivity, 0.048f);
        EXPECT_LE(ai->m_SteerSensitivity, 0.055f);
        EXPECT_GE(ai->m_AccelSensitivity, 0.98f);
        EXPECT_LE(ai->m_AccelSensitivity, 1.2f);
        // This one is not random. At zero, ThrottleFor never asks for braking, so these riders
        // slow down only by letting go.
        EXPECT_EQ(ai->m_BrakeSensitivity, 0);
        EXPECT_GE(ai->m_CautiousAngularVelocityFactor, 17);
        EXPECT_LE(ai->m_CautiousAngularVelocityFactor, 22);
        EXPECT_EQ(ai->m_BrakeCondition, BrakeCondition::TargetDistance);
    }
}
