#pragma once
#include "platform/Component.h"

/// A cheap glow for the camera on the same object: bright parts are blurred at a quarter of the
/// resolution and added back.
class Bloom : public Component {
public:
    float intensity = 0.7f;
    float threshold = 0.7f;  // brightness 0..1
    float blurSize = 1.5f;   // texels of the quarter-size image per blur tap

    static constexpr auto fields() {
        return std::tuple{field("intensity", &Bloom::intensity), field("threshold", &Bloom::threshold),
                          field("blurSize", &Bloom::blurSize)};
    }
};
