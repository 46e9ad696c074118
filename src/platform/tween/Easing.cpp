/*
 * Maps tween progress to eased progress. Evaluate clamps t to 0..1 and then picks a curve, either
 * written inline or taken from the helpers above it, which rely on that clamp. In-out curves are
 * built from two halves that meet at 0.5. Name turns the same enum numbers into text through a
 * table that must stay in enum order.
 */
#include "platform/tween/Easing.h"

#include <cmath>

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;

float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float InElastic(float t) {
    // Pins the ends: at t = 0 the formula alone would give about -0.0005.
    if (t <= 0 || t >= 1) return t <= 0 ? 0.0f : 1.0f;
    return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * kPi / 3));
}

float OutElastic(float t) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0.0f : 1.0f;
    return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
}

float InOutElastic(float t) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0.0f : 1.0f;
    constexpr float c = 2 * kPi / 4.5f;
    // Both halves share one sine phase, which is at -1 when t = 0.5, so each gives 0.5 there.
    if (t < 0.5f) return -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c)) / 2;
    return std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c) / 2 + 1;
}

// A damped oscillation that overshoots the end value and settles on it.
float Spring(float t) {
    // The fractional power needs 1 - t to be non-negative, or it yields NaN. At t = 1 the sine
    // term vanishes and the result is exactly 1.
    return (std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(1 - t, 2.2f) + t) * (1 + 1.2f * (1 - t));
}

// A jolt to the end value that swings back and dies out at the start value.
float Punch(float t) {
    if (t <= 0 || t >= 1) return 0;
    // The first swing goes slightly past the end value, about 1.08 at t = 0.1, and the curve first
    // turns negative after t = 0.22.
    return std::sin(t * kPi * 4.5f) * std::pow(1 - t, 2.0f) * 1.35f;
}

// Several quick swings around the start value, shrinking to nothing.
float Shake(float t) {
    if (t <= 0 || t >= 1) return 0;
    // Four full swings under a linear fade; the first reaches about 0.94 at t = 1/16.
    return std::sin(t * kPi * 8) * (1 - t);
}

float Pow(float t, int n) {
    float r = 1;
    for (int i = 0; i < n; ++i) r *= t;
    return r;
}
float InPow(float t, int n) { return Pow(t, n); }
float OutPow(float t, int n) { return 1 - Pow(1 - t, n); }
// The factor 2^(n-1) brings the first half to 0.5 at the middle: for n = 3, 4 * 0.125. The second
// half starts from the same value.
float InOutPow(float t, int n) { return t < 0.5f ? Pow(2, n - 1) * Pow(t, n) : 1 - Pow(-2 * t + 2, n) / 2; }
}  // namespace

float Easing::Evaluate(Ease ease, float t) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    switch (ease) {
        case Ease::EaseInQuad:
            return InPow(t, 2);
        case Ease::EaseOutQuad:
            return OutPow(t, 2);
        case Ease::EaseInOutQuad:
            return InOutPow(t, 2);
        case Ease::EaseInCubic:
            return InPow(t, 3);
        case Ease::EaseOutCubic:
            return OutPow(t, 3);
        case Ease::EaseInOutCubic:
            return InOutPow(t, 3);
        case Ease::EaseInQuart:
            return InPow(t, 4);
        case Ease::EaseOutQuart:
            return OutPow(t, 4);
        case Ease::EaseInOutQuart:
            return InOutPow(t, 4);
        case Ease::EaseInQuint:
            return InPow(t, 5);
        case Ease::EaseOutQuint:
            return OutPow(t, 5);
        case Ease::EaseInOutQuint:
            return InOutPow(t, 5);
        case Ease::EaseInSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::EaseOutSine:
            return std::sin(t * kPi / 2);
        case Ease::EaseInOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::EaseInExpo:
            // The power is still about 0.001 at t = 0, so the start is set to 0 explicitly.
            return t <= 0 ? 0 : std::pow(2.0f, 10 * t - 10);
        case Ease::EaseOutExpo:
            return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
        case Ease::EaseInOutExpo:
            // After the clamp t is exactly 0 or 1 here, which is also the wanted result.
            if (t <= 0 || t >= 1) return t;
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        case Ease::EaseInCirc:
            // The clamp keeps the value under the root from going negative.
            return 1 - std::sqrt(1 - t * t);
        case Ease::EaseOutCirc:
            return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::EaseInOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                            : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
        case Ease::EaseInBounce:
            return 1 - OutBounce(1 - t);
        case Ease::EaseOutBounce:
            return OutBounce(t);
        case Ease::EaseInOutBounce:
            // Each half plays a whole bounce at double speed and half height, mirrored in the
            // first half.
            return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
        case Ease::EaseInBack:
            // Negative until about t = 0.63, so the value first backs away from the start.
            return (kBack + 1) * t * t * t - kBack * t * t;
        case Ease::EaseOutBack: {
            // u runs from -1 to 0; the curve peaks at about 1.1 near t = 0.58 before settling on
            // 1.
            float u = t - 1;
            return 1 + (kBack + 1) * u * u * u + kBack * u * u;
        }
        case Ease::EaseInOutBack: {
            // Each half is drawn at half height, so the larger constant keeps the overshoot at
            // about a tenth of the full range.
            constexpr float c = kBack * 1.525f;
            return t < 0.5f ? (4 * t * t * ((c + 1) * 2 * t - c)) / 2
                            : ((2 * t - 2) * (2 * t - 2) * ((c + 1) * (t * 2 - 2) + c) + 2) / 2;
        }
        case Ease::EaseInElastic:
            return InElastic(t);
        case Ease::EaseOutElastic:
            return OutElastic(t);
        case Ease::EaseInOutElastic:
            return InOutElastic(t);
        case Ease::EaseSpring:
            return Spring(t);
        case Ease::EaseShake:
            return Shake(t);
        case Ease::Punch:
            return Punch(t);
        case Ease::NotUsed:
        case Ease::Linear:
        default:
            return t;
    }
}

const char* Easing::Name(Ease ease) {
    // Indexed by the enum's number, so a new curve needs its name at the same place as its value.
    // Note that Quad lists Out before In, unlike the other families.
    static const char* names[] = {
        "NotUsed",         "Linear",           "EaseOutQuad",    "EaseInQuad",     "EaseInOutQuad",
        "EaseInCubic",     "EaseOutCubic",     "EaseInOutCubic", "EaseInQuart",    "EaseOutQuart",
        "EaseInOutQuart",  "EaseInQuint",      "EaseOutQuint",   "EaseInOutQuint", "EaseInSine",
        "EaseOutSine",     "EaseInOutSine",    "EaseInExpo",     "EaseOutExpo",    "EaseInOutExpo",
        "EaseInCirc",      "EaseOutCirc",      "EaseInOutCirc",  "EaseInBounce",   "EaseOutBounce",
        "EaseInOutBounce", "EaseInBack",       "EaseOutBack",    "EaseInOutBack",  "EaseInElastic",
        "EaseOutElastic",  "EaseInOutElastic", "EaseSpring",     "EaseShake",      "Punch"};
    int i = int(ease);
    // Out-of-range numbers are named Linear, matching how Evaluate plays them.
    return (i >= 0 && i < int(sizeof(names) / sizeof(names[0]))) ? names[i] : "Linear";
}
