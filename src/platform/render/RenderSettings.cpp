/*
 * Keeps the scene's look and the quality level as one process-wide set of values. Writers assign
 * the fields directly and nothing is notified, so the sky pass picks up a change the next time it
 * draws. The defaults stand twice, in the initialisers and in Reset, and must be changed together.
 */
#include "platform/render/RenderSettings.h"

bool RenderSettings::fog = false;
FogMode RenderSettings::fogMode = FogMode::Linear;
Color RenderSettings::fogColor{0.72f, 0.78f, 0.84f, 1};
float RenderSettings::fogDensity = 0.01f;
float RenderSettings::fogStartDistance = 60;
float RenderSettings::fogEndDistance = 300;
Color RenderSettings::ambientLight{0.42f, 0.44f, 0.48f, 1};
Color RenderSettings::skyTopColor{0.25f, 0.47f, 0.80f, 1};
Color RenderSettings::skyHorizonColor{0.75f, 0.84f, 0.92f, 1};
Color RenderSettings::groundColor{0.42f, 0.38f, 0.33f, 1};
MaterialPtr RenderSettings::skybox;
float RenderSettings::sunSize = 1.5f;
float RenderSettings::sunBrightness = 2;
float RenderSettings::sunGlow = 0.15f;
float RenderSettings::horizonFog = 0.6f;

namespace {
int qualityLevel = 3;
}

void RenderSettings::Reset() {
    fog = false;
    fogMode = FogMode::Linear;
    fogColor = {0.72f, 0.78f, 0.84f, 1};
    fogDensity = 0.01f;
    fogStartDistance = 60;
    fogEndDistance = 300;
    ambientLight = {0.42f, 0.44f, 0.48f, 1};
    skyTopColor = {0.25f, 0.47f, 0.80f, 1};
    skyHorizonColor = {0.75f, 0.84f, 0.92f, 1};
    groundColor = {0.42f, 0.38f, 0.33f, 1};
    // Without a material the sky pass falls back to the sky colours.
    skybox.reset();
    sunSize = 1.5f;
    sunBrightness = 2;
    sunGlow = 0.15f;
    horizonFog = 0.6f;
    qualityLevel = 3;
}

int QualitySettings::GetQualityLevel() { return qualityLevel; }
// Negative levels become 0, but there is no upper limit: -2 stores 0, 7 stores 7.
void QualitySettings::SetQualityLevel(int level) { qualityLevel = level < 0 ? 0 : level; }
