#pragma once
#include <tuple>
#include <vector>

#include "platform/Component.h"
#include "platform/Mathf.h"
#include "platform/Object.h"
#include "platform/Transform.h"
#include "platform/TypeRegistry.h"

/// Spins the wheels of a bike that is only on show (no wheel colliders drive them).
class CarWheelsRotator : public Component {
public:
    std::vector<Ref<Transform>> wheels;
    float maxSpeed = 20;                  // degrees per frame about each wheel's own x axis
    std::vector<Quaternion> defaultRots;  // the wheels' local rotations when created

    /// `maxSpeed` as it was when the component was created.
    float StartSpeed() const { return startSpeed; }
    /// Puts every wheel back to its rotation at creation.
    void ResetRotation();

    void Awake() override;
    void Update() override;

    static constexpr auto methods() {
        return std::tuple{method("ResetRotation", &CarWheelsRotator::ResetRotation)};
    }
    static constexpr auto fields() {
        return std::tuple{field("wheels", &CarWheelsRotator::wheels),
                          field("maxSpeed", &CarWheelsRotator::maxSpeed)};
    }

private:
    float startSpeed = 0;
};
