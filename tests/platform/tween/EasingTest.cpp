/*
 * Holds the easing curves to facts that callers and stored data lean on: their end values,
 * midpoints that can be worked out by hand, which ones leave the range 0 to 1, and the numbers
 * behind the enum. Everything goes through Easing::Evaluate, a plain call with a curve and a time,
 * so the tests share no state beyond the constant list of curves.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/tween/Easing.h"

namespace {
// Listed by hand: a curve added to Ease is covered by the end point test only once it is entered
// here as well.
const Ease kAllCurves[] = {
    Ease::NotUsed,       Ease::Linear,          Ease::EaseOutQuad,    Ease::EaseInQuad,
    Ease::EaseInOutQuad, Ease::EaseInCubic,     Ease::EaseOutCubic,   Ease::EaseInOutCubic,
    Ease::EaseInQuart,   Ease::EaseOutQuart,    Ease::EaseInOutQuart, Ease::EaseInQuint,
    Ease::EaseOutQuint,  Ease::EaseInOutQuint,  Ease::EaseInSine,     Ease::EaseOutSine,
    Ease::EaseInOutSine, Ease::EaseInExpo,      Ease::EaseOutExpo,    Ease::EaseInOutExpo,
    Ease::EaseInCirc,    Ease::EaseOutCirc,     Ease::EaseInOutCirc,  Ease::EaseInBounce,
    Ease::EaseOutBounce, Ease::EaseInOutBounce, Ease::EaseInBack,     Ease::EaseOutBack,
    Ease::EaseInOutBack, Ease::EaseInElastic,   Ease::EaseOutElastic, Ease::EaseInOutElastic,
    Ease::EaseSpring,    Ease::EaseShake,       Ease::Punch};
}  // namespace

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtItsEnd) {
    for (Ease e : kAllCurves) {
        SCOPED_TRACE(Easing::Name(e));
        EXPECT_NEAR(Easing::Evaluate(e, 0), 0.0f, 1e-5f);
        // A curve that returns to its start ends at 0, so the end value has to be asked for each
        // curve.
        float end = Easing::ReturnsToStart(e) ? 0.0f : 1.0f;
        EXPECT_NEAR(Easing::Evaluate(e, 1), end, 1e-5f);
        // Outside 0..1 the curve holds its end points.
        EXPECT_NEAR(Easing::Evaluate(e, -0.5f), Easing::Evaluate(e, 0), 1e-6f);
        EXPECT_NEAR(Easing::Evaluate(e, 1.5f), Easing::Evaluate(e, 1), 1e-6f);
    }
}

TEST(Easing, KnownMidValues) {
    // The values follow from the usual formulas. EaseInOutCubic at 0.75 is 1 - 4 * 0.25^3 =
    // 0.9375, EaseInExpo at 0.5 is 2^-5 = 0.03125, and EaseInBounce at 0.5 is 1 minus the
    // EaseOutBounce value, 1 - 0.765625 = 0.234375.
    struct Case {
        Ease ease;
        float t, expected;
    } cases[] = {
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::NotUsed, 0.4f, 0.4f},
        {Ease::EaseInQuad, 0.5f, 0.25f},
        {Ease::EaseOutQuad, 0.5f, 0.75f},
        {Ease::EaseInOutQuad, 0.25f, 0.125f},
        {Ease::EaseInCubic, 0.5f, 0.125f},
        {Ease::EaseOutCubic, 0.5f, 0.875f},
        {Ease::EaseInOutCubic, 0.75f, 0.9375f},
        {Ease::EaseInQuart, 0.5f, 0.0625f},
        {Ease::EaseOutQuart, 0.5f, 0.9375f},
        {Ease::EaseInQuint, 0.5f, 0.03125f},
        {Ease::EaseOutQuint, 0.5f, 0.96875f},
        {Ease::EaseInSine, 0.5f, 1 - std::cos(3.14159265f / 4)},
        {Ease::EaseOutSine, 0.5f, std::sin(3.14159265f / 4)},
        {Ease::EaseInOutSine, 0.5f, 0.5f},
        {Ease::EaseInExpo, 0.5f, 0.03125f},
        {Ease::EaseOutExpo, 0.5f, 0.96875f},
        {Ease::EaseInOutExpo, 0.5f, 0.5f},
        {Ease::EaseInCirc, 0.5f, 1 - std::sqrt(0.75f)},
        {Ease::EaseOutCirc, 0.5f, std::sqrt(0.75f)},
        {Ease::EaseOutBounce, 0.5f, 0.765625f},
        {Ease::EaseInBounce, 0.5f, 0.234375f},
        {Ease::EaseInOutBounce, 0.5f, 0.5f},
        {Ease::EaseInOutBack, 0.5f, 0.5f},
        {Ease::EaseInOutElastic, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Easing::Name(c.ease));
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-4f);
    }
}

TEST(Easing, OvershootingCurvesLeaveTheRange) {
    // Back pulls below 0 first; elastic and spring swing past 1 on the way.
    EXPECT_LT(Easing::Evaluate(Ease::EaseInBack, 0.3f), 0.0f);
    EXPECT_GT(Easing::Evaluate(Ease::EaseOutBack, 0.7f), 1.0f);
    // Where a peak falls depends on the curve, so 99 inner points are scanned for the highest
    // value instead of relying on one chosen t.
    float maxElastic = 0, maxSpring = 0, maxPunch = 0;
    for (int i = 1; i < 100; ++i) {
        maxElastic = std::max(maxElastic, Easing::Evaluate(Ease::EaseOutElastic, i / 100.0f));
        maxSpring = std::max(maxSpring, Easing::Evaluate(Ease::EaseSpring, i / 100.0f));
        maxPunch = std::max(maxPunch, Easing::Evaluate(Ease::Punch, i / 100.0f));
    }
    EXPECT_GT(maxElastic, 1.0f);
    EXPECT_GT(maxSpring, 1.0f);
    EXPECT_GT(maxPunch, 0.5f);  // the jolt reaches toward the end value
}

TEST(Easing, NumbersStayStable) {
    // Stored animation data refers to curves by these numbers.
    EXPECT_EQ(int(Ease::Linear), 1);
    // The pinned curves are spread through the enum, so an entry inserted ahead of one shifts it
    // and fails here: with one more before it, EaseOutBack would become 28.
    EXPECT_EQ(int(Ease::EaseOutQuad), 2);
    EXPECT_EQ(int(Ease::EaseInOutCubic), 7);
    EXPECT_EQ(int(Ease::EaseOutBack), 27);
    EXPECT_EQ(int(Ease::EaseOutElastic), 30);
    EXPECT_EQ(int(Ease::EaseSpring), 32);
    EXPECT_EQ(int(Ease::Punch), 34);
    EXPECT_EQ(Easing::Evaluate(Ease(999), 0.3f), 0.3f);  // unknown numbers play as linear
}
