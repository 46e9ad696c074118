#pragma once
#include "platform/Component.h"
#include "platform/Resources.h"
#include "platform/render/RenderSettings.h"

/// A scene's fog, ambient light and sky: copied into RenderSettings when the object becomes active.
class RenderEnvironment : public Component {
public:
    bool fog = true;
    FogMode fogMode = FogMode::Linear;
    Color fogColor{0.72f, 0.78f, 0.84f, 1};
    float fogDensity = 0.01f;
    float fogStartDistance = 60;
    float fogEndDistance = 300;
    Color ambientLight{0.42f, 0.44f, 0.48f, 1};
    Color skyTopColor{0.25f, 0.47f, 0.80f, 1};
    Color skyHorizonColor{0.75f, 0.84f, 0.92f, 1};
    Color groundColor{0.42f, 0.38f, 0.33f, 1};
    Asset<Material> skybox;

    void OnEnable() override;
    void Apply() const;

    static constexpr auto fields() {
        return std::tuple{field("fog", &RenderEnvironment::fog),
                          field("fogMode", &RenderEnvironment::fogMode),
                          field("fogColor", &RenderEnvironment::fogColor),
                          field("fogDensity", &RenderEnvironment::fogDensity),
                          field("fogStartDistance", &RenderEnvironment::fogStartDistance),
                          field("fogEndDistance", &RenderEnvironment::fogEndDistance),
                          field("ambientLight", &RenderEnvironment::ambientLight),
                          field("skyTopColor", &RenderEnvironment::skyTopColor),
                          field("skyHorizonColor", &RenderEnvironment::skyHorizonColor),
                          field("groundColor", &RenderEnvironment::groundColor),
                          field("skybox", &RenderEnvironment::skybox)};
    }
};
