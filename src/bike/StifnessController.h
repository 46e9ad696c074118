#pragma once
#include <tuple>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/TypeRegistry.h"
#include "platform/physics/WheelCollider.h"

class MotocrossController;

/// Raises a wheel's sideways grip with the bike's speed: `defaultStifness` up to 10 mph, rising
/// linearly to `defaultStifness` + `targetStiffness` at 60 mph.
class StifnessController : public Component {
public:
    float defaultStifness = 1;
    float targetStiffness = 12;
    Ref<WheelCollider> wheelCollider;
    Ref<MotocrossController> controller;
    WheelFrictionCurve cur;  // working copy of the collider's sideways curve

    void Start() override;
    void Update() override;

    static constexpr auto fields() {
        return std::tuple{field("defaultStifness", &StifnessController::defaultStifness),
                          field("targetStiffness", &StifnessController::targetStiffness)};
    }
};
