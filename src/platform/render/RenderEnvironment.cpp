/*
 * Copies a scene's fog, ambient light, sky and sun settings into the global RenderSettings when
 * the component is enabled. The values are shared by all cameras, so the last component applied
 * wins, and a later change to a field such as fogDensity needs another Apply.
 */
#include "platform/render/detail/RenderEnvironment.h"

#include "platform/TypeRegistry.h"

namespace {
const bool registered = RegisterComponent<RenderEnvironment>("RenderEnvironment");
}

void RenderEnvironment::OnEnable() { Apply(); }

void RenderEnvironment::Apply() const {
    RenderSettings::fog = fog;
    RenderSettings::fogMode = fogMode;
    RenderSettings::fogColor = fogColor;
    RenderSettings::fogDensity = fogDensity;
    RenderSettings::fogStartDistance = fogStartDistance;
    RenderSettings::fogEndDistance = fogEndDistance;
    RenderSettings::ambientLight = ambientLight;
    RenderSettings::skyTopColor = skyTopColor;
    RenderSettings::skyHorizonColor = skyHorizonColor;
    RenderSettings::groundColor = groundColor;
    RenderSettings::skybox = skybox.ptr;
    RenderSettings::sunSize = sunSize;
    RenderSettings::sunBrightness = sunBrightness;
    RenderSettings::sunGlow = sunGlow;
    // Limited to 0..1, so 1.4 is stored as 1.
    RenderSettings::horizonFog = Mathf::Clamp01(horizonFog);
}
