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
    /// Optional sky material ("Sky" shader): its "_MainTex" is wrapped around the horizon, from the
    /// horizon at the bottom row to the zenith at the top, repeated `mainTextureScale.x` times.
    static MaterialPtr skybox;
    /// The sun as the sky shows it, in the brightest light's direction: the disc's angular radius
    /// in degrees (0: no disc, as under floodlights), its brightness and the glow around it.
    static float sunSize;
    static float sunBrightness;
    static float sunGlow;
    /// Share of the fog colour the sky takes at the horizon, so far terrain melts into it.
    static float horizonFog;

    /// Back to the defaults (tests, scene changes).
    static void Reset();
};

/// The engine's quality level (0 lowest); quality code switches it, effects may read it.
struct QualitySettings {
    static int GetQualityLevel();
    static void SetQualityLevel(int level);
    /// Scales how tall objects count on the screen when their level of detail is chosen: above 1
    /// keeps the finer levels further out.
    static inline float lodBias = 1;
};
