#pragma once
#include <vector>

#include "platform/Component.h"

/// Post-processing settings; a global volume applies to every camera with a PostProcessLayer.
class PostProcessVolume : public Component {
public:
    bool isGlobal = true;
    float weight = 1;              // 0..1 blend of these settings
    float bloomIntensity = 0.6f;   // 0 turns bloom off
    float bloomThreshold = 0.75f;  // brightness (0..1) above which pixels glow
    float saturation = 1.1f;       // 1 leaves colours as they are
    float contrast = 1.05f;
    float vignette = 0.25f;  // darkening of the corners, 0..1

    void OnEnable() override;
    void OnDisable() override;
    static const std::vector<PostProcessVolume*>& all();

    static constexpr auto fields() {
        return std::tuple{field("isGlobal", &PostProcessVolume::isGlobal),
                          field("weight", &PostProcessVolume::weight),
                          field("bloomIntensity", &PostProcessVolume::bloomIntensity),
                          field("bloomThreshold", &PostProcessVolume::bloomThreshold),
                          field("saturation", &PostProcessVolume::saturation),
                          field("contrast", &PostProcessVolume::contrast),
                          field("vignette", &PostProcessVolume::vignette)};
    }
};
