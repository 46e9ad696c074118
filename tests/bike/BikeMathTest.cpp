#include <gtest/gtest.h>

#include "bike/BikeMath.h"

namespace {
constexpr float kEps = 1e-4f;
}

TEST(BikeMath, RouteCorridorWindow) {
    struct Case {
        float request, suggestion, expected;
    } cases[] = {
        {1, 0, 1},           // right of the suggestion: window 1 wide
        {-1, 0, -0.5f},      // left of it: only 0.5
        {-1, 0.8f, 0},       // straight ahead is always allowed
        {1, -0.8f, 0.2f},    // right of a left suggestion, by at most 1
        {-1, -0.8f, -1},     // along a left suggestion
        {0.5f, 0.3f, 0.5f},  // inside the window
        {-0.3f, 0.5f, 0},    // left of a right suggestion stops at straight ahead
        {0.2f, 0.2f, 0.2f},  // equal: the narrow window, still inside
    };
    for (const Case& c : cases)
        EXPECT_NEAR(BikeMath::RouteCorridor(c.request, c.suggestion), c.expected, kEps)
            << "request " << c.request << " suggestion " << c.suggestion;
}

TEST(BikeMath, TorqueCurveFallsLinearlyToMinimum) {
    struct Case {
        float speed, expected;
    } cases[] = {{0, 5000}, {40, 2550}, {80, 100}, {120, 100}};
    for (const Case& c : cases) EXPECT_NEAR(BikeMath::TorqueCurve(c.speed, 100, 5000, 80), c.expected, 0.01f);
}

TEST(BikeMath, BrakeCutsTheMotorOnlyForAHumanRider) {
    EXPECT_EQ(BikeMath::DriveTorque(1, 3000, false, 0.5f), 0);
    EXPECT_EQ(BikeMath::DriveTorque(1, 3000, false, -0.01f), 0);
    EXPECT_EQ(BikeMath::DriveTorque(1, 3000, false, 0), 3000);
    EXPECT_EQ(BikeMath::DriveTorque(0.5f, 3000, true, -0.5f), 1500);
    EXPECT_EQ(BikeMath::DriveTorque(0.5f, 3000, true, 0.5f), 1500);
}

TEST(BikeMath, WheelCrashAtExactlyTheThreshold) {
    EXPECT_FALSE(BikeMath::IsWheelCrash(13999.99f, 14000));
    EXPECT_TRUE(BikeMath::IsWheelCrash(14000, 14000));
    EXPECT_TRUE(BikeMath::IsWheelCrash(20000, 14000));
}

TEST(BikeMath, SpeedCapKeepsDirection) {
    Vector3 v{30, 0, 40};  // 50 m/s, about 112 mph
    Vector3 capped = BikeMath::CapSpeed(v, 100);
    EXPECT_NEAR(BikeMath::SpeedMph(capped), 100, 1e-3f);
    EXPECT_NEAR(capped.x / capped.z, 0.75f, 1e-5f);
    EXPECT_EQ(BikeMath::CapSpeed(v, 120), v);
    EXPECT_NEAR(BikeMath::SpeedMph({1, 0, 0}), 2.2369363f, 1e-6f);
}

TEST(BikeMath, GroundLeanGrowsWithSpeed) {
    struct Case {
        float speed, angle, expected;
    } cases[] = {
        {0, 1, 0},    {0, -1, 0},    // standstill: upright whatever the steer
        {48, 1, -30}, {48, -1, 30},  // full lean at maxSpeedTurnAngle; right steer rolls right (negative z)
        {24, 1, -15}, {90, 0.5f, -15},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(BikeMath::GroundLean(c.speed, c.angle, 48, 30), c.expected, kEps)
            << c.speed << " " << c.angle;
}

TEST(BikeMath, AirTargetIsLevelNearTheGroundAndFullFromFourMetres) {
    struct Case {
        float height;
        Vector3 expected;
    } cases[] = {
        {0.5f, {0, 90, 0}},
        {1, {0, 90, 0}},
        {2.5f, {0.5f * 0.5f * 45, 90 + 0.5f * 1 * 45, -0.5f * 1 * 70}},
        {4, {0.5f * 45, 90 + 45, -70}},
        {20, {0.5f * 45, 90 + 45, -70}},
    };
    for (const Case& c : cases) {
        Vector3 e = BikeMath::AirTarget(c.height, 0.5f, 1, 90, 45, 70);
        EXPECT_NEAR(e.x, c.expected.x, kEps) << c.height;
        EXPECT_NEAR(e.y, c.expected.y, kEps) << c.height;
        EXPECT_NEAR(e.z, c.expected.z, kEps) << c.height;
    }
}

TEST(BikeMath, TurnSpeedLimit) {
    EXPECT_NEAR(BikeMath::TurnSpeedLimit(1, 80, 48) * 2.2369363f, 37, 1e-3f);
    EXPECT_NEAR(BikeMath::TurnSpeedLimit(-1, 80, 48) * 2.2369363f, 37, 1e-3f);
    EXPECT_NEAR(BikeMath::TurnSpeedLimit(0.1f, 80, 48) * 2.2369363f, 75.7f, 1e-3f);

    float limit = BikeMath::TurnSpeedLimit(1, 80, 48);
    Vector3 fast{1, 0, 30};
    EXPECT_NEAR(BikeMath::TurnSpeedTarget(fast, 1, limit, true, 0.02f, 67, 100).z, limit, kEps);
    EXPECT_NEAR(BikeMath::TurnSpeedTarget(fast, 1, limit, true, 0.02f, 67, 100).x, 1, kEps);
    // Going straight on the ground: a push that fades toward the top speed.
    EXPECT_NEAR(BikeMath::TurnSpeedTarget(fast, 0, limit, true, 0.02f, 50, 100).z, 30 + 0.02f * 3 * 0.5f,
                kEps);
    EXPECT_NEAR(BikeMath::TurnSpeedTarget(fast, 0, limit, true, 0.02f, 100, 100).z, 30, kEps);
    // The push needs both wheels down.
    EXPECT_NEAR(BikeMath::TurnSpeedTarget(fast, 0, limit, false, 0.02f, 50, 100).z, 30, kEps);
    // Steering below the limit gets the push too.
    Vector3 slow{0, 0, 10};
    EXPECT_NEAR(BikeMath::TurnSpeedTarget(slow, 1, limit, true, 0.02f, 22, 100).z, 10 + 0.06f * 0.78f, kEps);
}

TEST(BikeMath, HandlebarSwingsTheOtherWayInTheAir) {
    EXPECT_EQ(BikeMath::HandlebarTarget(0.8f, true, 20), 0.8f);
    EXPECT_NEAR(BikeMath::HandlebarTarget(0.8f, false, 2), 0, kEps);
    EXPECT_NEAR(BikeMath::HandlebarTarget(0.8f, false, 6), -0.4f, kEps);
    EXPECT_NEAR(BikeMath::HandlebarTarget(0.8f, false, 12), -0.8f, kEps);
}

TEST(BikeMath, RouteBendAndYawRate) {
    EXPECT_EQ(BikeMath::RouteBend(1), 0);
    EXPECT_EQ(BikeMath::RouteBend(0.95f), 0);
    EXPECT_EQ(BikeMath::RouteBend(0.3f), 1);
    EXPECT_NEAR(BikeMath::RouteBend(0.625f), 0.5f, kEps);

    EXPECT_NEAR(BikeMath::ThrottleYawRate(0.1f, false, 1, 1), 0.5f, kEps);
    EXPECT_NEAR(BikeMath::ThrottleYawRate(0.2f, false, -1, 1), -1, kEps);
    EXPECT_NEAR(BikeMath::ThrottleYawRate(0.05f, true, 1, 1), 1, kEps);  // off the track: full rate
}

TEST(BikeMath, RollingBrake) {
    struct Case {
        float speed;
        bool front;
        float pitch, expected;
    } cases[] = {
        {20, true, 0, 5000}, {10, true, 0, 500},
        {10, false, 10, 0},  {10, false, 350, 500},  // any pitch read back above 20 counts
        {0.1f, true, 0, 0},                          // no rolling brake near standstill
    };
    for (const Case& c : cases)
        EXPECT_NEAR(BikeMath::RollingBrake(c.speed, c.front, c.pitch, 50000), c.expected, 0.01f) << c.speed;
}
