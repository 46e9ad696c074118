#pragma once
#include <tuple>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Transform.h"
#include "platform/TypeRegistry.h"

class ShadowProjector;

/// Switches a drop shadow off while it is far from the camera.
class ShadowActivator : public Component {
public:
    float maximumDistance = 50;  // metres from the camera at which the shadow goes off
    Ref<ShadowProjector> projector;
    Ref<Transform> cameraTransform;

    void Awake() override;
    void Update() override;

    static constexpr auto fields() {
        return std::tuple{field("maximumDistance", &ShadowActivator::maximumDistance)};
    }
};
