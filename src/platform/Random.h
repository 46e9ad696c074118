#pragma once
// One process-wide generator, seedable for reproducible runs.
#include <cstdint>

#include "platform/Mathf.h"

struct Random {
    static void InitState(uint32_t seed);
    /// Inclusive at both ends.
    static float Range(float minInclusive, float maxInclusive);
    /// Upper bound excluded; returns min when max <= min.
    static int Range(int minInclusive, int maxExclusive);
    /// 0..1 inclusive.
    static float value();
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
    static Vector2 insideUnitCircle();
    static uint32_t NextUInt();
};

/// Smooth two-dimensional gradient noise with values in 0..1.
float PerlinNoise(float x, float y);
