#pragma once
// Scene-wide look: fog, ambient light and sky. Track scenes set it through a RenderEnvironment
// component; quality levels switch the fog.
#include <memory>

#include "platform/Mathf.h"
#include "platform/render/Material.h"

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

struct RenderSettings {
    static bool fog;
    static FogMode fogMode;
    static Color fogColor;
    static float fogDensity;        // per metre, for the exponential modes
    static float fogStartDistance;  // metres, linear mode
    static float fogEndDistance;
    static Color ambientLight;
    /// Sky colours used when no sky material is set: at the zenith and at the horizon.
    static Color skyTopColor;
    static Color skyHorizonColor;
    static Color groundColor;  // below the horizon
    /// Optional sky material ("Sky" shader; its "_MainTex" is wrapped around the horizon).
    static MaterialPtr skybox;

    /// Back to the defaults (tests, scene changes).
    static void Reset();
};

/// The engine's quality level (0 lowest); quality code switches it, effects may read it.
struct QualitySettings {
    static int GetQualityLevel();
    static void SetQualityLevel(int level);
};
