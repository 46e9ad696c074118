#pragma once
// Easing curves of the tween engine. The numbers are stored in animation data (scene and template
// files), so they never change; new curves go at the end.
//
//   0 NotUsed (plays as Linear)  1 Linear
//   2 EaseOutQuad    3 EaseInQuad     4 EaseInOutQuad
//   5 EaseInCubic    6 EaseOutCubic   7 EaseInOutCubic
//   8 EaseInQuart    9 EaseOutQuart  10 EaseInOutQuart
//  11 EaseInQuint   12 EaseOutQuint  13 EaseInOutQuint
//  14 EaseInSine    15 EaseOutSine   16 EaseInOutSine
//  17 EaseInExpo    18 EaseOutExpo   19 EaseInOutExpo
//  20 EaseInCirc    21 EaseOutCirc   22 EaseInOutCirc
//  23 EaseInBounce  24 EaseOutBounce 25 EaseInOutBounce
//  26 EaseInBack    27 EaseOutBack   28 EaseInOutBack
//  29 EaseInElastic 30 EaseOutElastic 31 EaseInOutElastic
//  32 EaseSpring    33 EaseShake     34 Punch
// Unknown numbers play as Linear.
#include <string>

enum class Ease : int {
    NotUsed = 0,
    Linear = 1,
    EaseOutQuad = 2,
    EaseInQuad = 3,
    EaseInOutQuad = 4,
    EaseInCubic = 5,
    EaseOutCubic = 6,
    EaseInOutCubic = 7,
    EaseInQuart = 8,
    EaseOutQuart = 9,
    EaseInOutQuart = 10,
    EaseInQuint = 11,
    EaseOutQuint = 12,
    EaseInOutQuint = 13,
    EaseInSine = 14,
    EaseOutSine = 15,
    EaseInOutSine = 16,
    EaseInExpo = 17,
    EaseOutExpo = 18,
    EaseInOutExpo = 19,
    EaseInCirc = 20,
    EaseOutCirc = 21,
    EaseInOutCirc = 22,
    EaseInBounce = 23,
    EaseOutBounce = 24,
    EaseInOutBounce = 25,
    EaseInBack = 26,
    EaseOutBack = 27,
    EaseInOutBack = 28,
    EaseInElastic = 29,
    EaseOutElastic = 30,
    EaseInOutElastic = 31,
    EaseSpring = 32,
    EaseShake = 33,
    Punch = 34,
};

struct Easing {
    /// Eased progress for t in 0..1 (clamped). Most curves give 0 at 0 and 1 at 1; Back, Elastic
    /// and Spring overshoot on the way; Shake and Punch start and end at 0 (a jolt toward the end
    /// value and back).
    static float Evaluate(Ease ease, float t);
    /// True for curves that return to the start value at t = 1.
    static bool ReturnsToStart(Ease ease) { return ease == Ease::EaseShake || ease == Ease::Punch; }
    static const char* Name(Ease ease);
};
