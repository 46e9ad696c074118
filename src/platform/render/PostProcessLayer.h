#pragma once
#include "platform/Component.h"

enum class AntialiasingMode { None, FastApproximate };

/// Turns on post-processing for the camera on the same object: the settings of the enabled
/// PostProcessVolume components (colour grading, vignette, bloom) are applied to its image.
class PostProcessLayer : public Component {
public:
    AntialiasingMode antialiasingMode = AntialiasingMode::None;

    static constexpr auto fields() {
        return std::tuple{field("antialiasingMode", &PostProcessLayer::antialiasingMode)};
    }
};
