#pragma once
// Scales a screen-space canvas: a constant factor, or so that the reference resolution fits the
// screen (width and height weighted by matchWidthOrHeight, 0 = width, 1 = height).
#include "platform/Component.h"
#include "platform/Mathf.h"

enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

class CanvasScaler : public Component {
public:
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1920, 1080};  // canvas units
    float matchWidthOrHeight = 0;             // 0..1
    float scaleFactor = 1;                    // ConstantPixelSize

    /// Screen pixels per canvas unit for the current screen.
    float CurrentScale() const;

    static constexpr auto fields() {
        return std::tuple{field("uiScaleMode", &CanvasScaler::uiScaleMode),
                          field("referenceResolution", &CanvasScaler::referenceResolution),
                          field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight),
                          field("scaleFactor", &CanvasScaler::scaleFactor)};
    }
};
