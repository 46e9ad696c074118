/*
 * Holds the look of a scene's surroundings as plain public fields with ready defaults, so an
 * object that sets none of them still has a complete description. A static table pairs a text name
 * with a pointer to each of these fields, which lets generic code reach them without knowing the
 * class. Apply passes the values on without changing the component.
 */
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
    // Linear fog thickens evenly from here to fogEndDistance: with 60 and 300, a point 180 away is
    // half fogged.
    float fogStartDistance = 60;
    float fogEndDistance = 300;
    Color ambientLight{0.42f, 0.44f, 0.48f, 1};
    Color skyTopColor{0.25f, 0.47f, 0.80f, 1};
    Color skyHorizonColor{0.75f, 0.84f, 0.92f, 1};
    Color groundColor{0.42f, 0.38f, 0.33f, 1};
    Asset<Material> skybox;
    // Being a radius, the default 1.5 gives a disc 3 degrees across.
    float sunSize = 1.5f;  // degrees of the sun disc's radius; 0 shows none
    float sunBrightness = 2;
    float sunGlow = 0.15f;
    float horizonFog = 0.6f;  // 0..1

    void OnEnable() override;
    void Apply() const;

    // A field added above needs an entry here too, or code walking this table will not see it. The
    // text names are independent of the member names, so renaming a member leaves its text name as
    // it was.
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
                          field("skybox", &RenderEnvironment::skybox),
                          field("sunSize", &RenderEnvironment::sunSize),
                          field("sunBrightness", &RenderEnvironment::sunBrightness),
                          field("sunGlow", &RenderEnvironment::sunGlow),
                          field("horizonFog", &RenderEnvironment::horizonFog)};
    }
};
