#include "platform/ui/CanvasScaler.h"

#include <cmath>

#include "platform/Screen.h"
#include "platform/TypeRegistry.h"

namespace {
const bool registered = RegisterComponent<CanvasScaler>("CanvasScaler");
}

float CanvasScaler::CurrentScale() const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    // Blending in log space keeps a screen twice as wide and half as high at scale 1 with match 0.5.
    float logW = std::log2(Screen::width() / referenceResolution.x);
    float logH = std::log2(Screen::height() / referenceResolution.y);
    float m = Mathf::Clamp01(matchWidthOrHeight);
    return std::exp2(logW + (logH - logW) * m);
}
