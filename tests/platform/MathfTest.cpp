/*
 * Pins down the numeric conventions of the Mathf, Vec3 and Quat helpers, the random generator and
 * PerlinNoise through calls with known answers. Angles are in degrees, forward is +z and up is +y.
 * The random tests check bounds over many samples instead of exact values, apart from a reseeding
 * check.
 */
#include <gtest/gtest.h>

#include "platform/Mathf.h"
#include "platform/Random.h"

TEST(Mathf, ScalarHelpersKeepTheirExactMeanings) {
    // A range of zero width gives 0 instead of dividing 3 by 0.
    EXPECT_EQ(Mathf::InverseLerp(2, 2, 5), 0.0f);
    // Results are clamped: 15 on the range 0 to 10 would be 1.5, and a Lerp weight of 1.5 would
    // give 15.
    EXPECT_EQ(Mathf::InverseLerp(0, 10, 15), 1.0f);
    EXPECT_EQ(Mathf::Lerp(0, 10, 1.5f), 10.0f);
    EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3.0f);
    // A step longer than the distance left stops at the target: 9 + 3 gives 10, not 12.
    EXPECT_EQ(Mathf::MoveTowards(9, 10, 3), 10.0f);
    EXPECT_EQ(Mathf::MoveTowards(10, 0, 20), 0.0f);
    // Halves go to the even neighbour, so 1.5 and 2.5 both give 2, where std::round would turn 2.5
    // into 3.
    struct Case {
        float in, out;
    } rounding[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {-0.5f, 0}, {-1.5f, -2}, {2.4f, 2}, {2.6f, 3}};
    for (auto c : rounding) EXPECT_EQ(Mathf::Round(c.in), c.out) << c.in;
    EXPECT_NEAR(10.0f * Mathf::MpsToMph, 22.369363f, 1e-5);
    EXPECT_NEAR(Vec3::MoveTowards({0, 0, 0}, {0, 0, 10}, 4).z, 4, 1e-6);
}

TEST(Mathf, EulerAppliesZThenXThenYAndReadsBackIn0To360) {
    // z first: a 90 degree roll moves right to up; then x; then y.
    Quaternion q = Quat::Euler(0, 0, 90);
    Vector3 r = q * Vec3::right;
    EXPECT_NEAR(r.y, 1, 1e-5);
    Quaternion full = Quat::Euler(30, 40, 50);
    // The rightmost factor acts first: z, then x, then y.
    Quaternion manual =
        Quat::AngleAxis(40, Vec3::up) * Quat::AngleAxis(30, Vec3::right) * Quat::AngleAxis(50, Vec3::forward);
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped.
    EXPECT_NEAR(std::abs(glm::dot(full, manual)), 1, 1e-6);
    struct Case {
        Vector3 in, out;
    } cases[] = {{{30, 40, 50}, {30, 40, 50}}, {{-10, -20, -30}, {350, 340, 330}}, {{0, 370, 0}, {0, 10, 0}}};
    for (auto& c : cases) {
        Vector3 e = Quat::EulerAngles(Quat::Euler(c.in));
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(e[i], c.out[i], 1e-3) << i;
    }
}

TEST(Mathf, RotationsFollowTheWorldAxes) {
    EXPECT_NEAR((Quat::Euler(0, 90, 0) * Vec3::forward).x, 1, 1e-6);  // +y turns forward toward right
    Quaternion look = Quat::LookRotation({1, 0, 1});
    Vector3 f = look * Vec3::forward;
    EXPECT_NEAR(f.x, std::sqrt(0.5f), 1e-5);
    EXPECT_NEAR((look * Vec3::up).y, 1, 1e-5);
    Quaternion blend = Quat::Lerp(Quat::Identity(), Quat::Euler(0, 90, 0), 2.0f);  // weight clamped
    EXPECT_NEAR(Quat::Angle(blend, Quat::Euler(0, 90, 0)), 0, 1e-3);
    EXPECT_NEAR(Vec3::SignedAngle(Vec3::forward, Vec3::right, Vec3::up), 90, 1e-4);
}

TEST(RandomNumbers, RangesAndSeedsBehave) {
    Random::InitState(42);
    float a = Random::value();
    Random::InitState(42);
    EXPECT_EQ(a, Random::value());
    bool sawMax = false;
    // The int form leaves out its upper bound, so 2 is the largest value to wait for; the float
    // form allows both ends.
    for (int i = 0; i < 10000; ++i) {
        int v = Random::Range(0, 3);
        ASSERT_TRUE(v >= 0 && v < 3);
        float f = Random::Range(-1.0f, 1.0f);
        ASSERT_TRUE(f >= -1 && f <= 1);
        sawMax |= v == 2;
    }
    EXPECT_TRUE(sawMax);
    EXPECT_EQ(Random::Range(5, 5), 5);
}

TEST(RandomNumbers, PerlinNoiseIsSmoothAndWithin0To1) {
    float prev = PerlinNoise(0.0f, 0.3f);
    float lo = 1, hi = 0;
    for (int i = 1; i < 2000; ++i) {
        float v = PerlinNoise(i * 0.01f, 0.3f);
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        EXPECT_LT(std::abs(v - prev), 0.05f);  // no jumps between close samples
        prev = v;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_GT(hi - lo, 0.3f);  // and it does vary
}
