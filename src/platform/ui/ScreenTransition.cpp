/*
 * Works out how far each block of the screen is covered at the current effect factor, and fades
 * the content group in late.
 */
#include "platform/ui/ScreenTransition.h"

#include <cmath>

#include "platform/Mathf.h"
#include "platform/TypeRegistry.h"

namespace {
const bool registered = RegisterComponent<ScreenTransition>("ScreenTransition");

float Hash(float u, float v) {
    float h = std::sin(u * 127.1f + v * 311.7f) * 43758.5453f;
    return h - std::floor(h);
}
}  // namespace

float ScreenTransition::CoverAt(float u, float v) const {
    float f = Mathf::Clamp01(effectFactor);
    if (f <= 0) return 0;
    if (f >= 1) return 1;
    // Each block starts at its own threshold: mostly the diagonal, partly noise.
    float threshold = 0.6f * (u + (1 - v)) * 0.5f + 0.4f * Hash(u, v);
    float soft = std::max(softness, 0.01f);
    // Stretching the factor by the softness lets even the last block finish: at softness 0.25, a
    // block with threshold 0.5 starts at factor 0.4 and is full at 0.6.
    return Mathf::Clamp01((f * (1 + soft) - threshold) / soft);
}

void ScreenTransition::LateUpdate() {
    if (CanvasGroup* group = content.get()) group->alpha = Mathf::InverseLerp(0.75f, 1.0f, effectFactor);
}
