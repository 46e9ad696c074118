#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/Mathf.h"

enum class LightType { Directional };

/// The sun: a directional light shining along the object's +z.
class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color{1, 0.96f, 0.88f, 1};
    float intensity = 1;

    void OnEnable() override;
    void OnDisable() override;
    /// The brightest enabled directional light, or null.
    static Light* sun();

    static constexpr auto fields() {
        return std::tuple{field("type", &Light::type), field("color", &Light::color),
                          field("intensity", &Light::intensity)};
    }
};
