#pragma once
// A ray-cast wheel on a child object of a Rigidbody: suspension along the object's down axis,
// slip-based tyre friction with a friction circle, wheel spin from motor torque, brake torque
// and the road. It adds no shape of its own; its ray sees what its own object's layer collides
// with, never triggers or its own body. Sign conventions: positive motor torque drives the
// wheel forward (+z of its object); forward slip is negative when the tyre spins faster than
// the ground passes (accelerating) and positive when it lags (braking).
#include <tuple>

#include "platform/physics/Collider.h"

/// Tyre grip against slip: a curve from (0, 0) rising to the extremum, falling or rising to the
/// asymptote and flat after it; the value times `stiffness` is the friction coefficient.
struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1;

    float Evaluate(float slip) const;
    static constexpr auto fields() {
        return std::tuple{field("extremumSlip", &WheelFrictionCurve::extremumSlip),
                          field("extremumValue", &WheelFrictionCurve::extremumValue),
                          field("asymptoteSlip", &WheelFrictionCurve::asymptoteSlip),
                          field("asymptoteValue", &WheelFrictionCurve::asymptoteValue),
                          field("stiffness", &WheelFrictionCurve::stiffness)};
    }
};

struct JointSpring {
    float spring = 35000;         // N/m
    float damper = 4500;          // N s/m
    float targetPosition = 0.5f;  // rest point along the travel: 0 fully extended, 1 fully compressed

    static constexpr auto fields() {
        return std::tuple{field("spring", &JointSpring::spring), field("damper", &JointSpring::damper),
                          field("targetPosition", &JointSpring::targetPosition)};
    }
};

/// The wheel's contact with the ground during the last physics step.
struct WheelHit {
    Vector3 point{0};
    Vector3 normal{0};
    Vector3 forwardDir{0};
    Vector3 sidewaysDir{0};
    /// Suspension force in newtons (spring and damper); spikes on hard landings.
    float force = 0;
    float forwardSlip = 0;
    /// Radians (angle of the sliding direction), positive when sliding toward sidewaysDir.
    float sidewaysSlip = 0;
    Collider* collider = nullptr;
};

class WheelCollider : public Collider {
public:
    /// Local point where the suspension is fully compressed (the wheel centre's top position).
    Vector3 center{0};
    float radius = 0.5f;              // metres
    float suspensionDistance = 0.3f;  // travel below center, metres
    JointSpring suspensionSpring;
    float mass = 20;                 // kilograms (spin inertia ½ m r²)
    float wheelDampingRate = 0.25f;  // N m per rad/s, slows a free-spinning wheel
    float maxRpm = 5000;             // free spin limit (a wheel in the air under full throttle)
    /// Moves the point where suspension and tyre forces act up from the contact (metres).
    float forceAppPointDistance = 0;
    WheelFrictionCurve forwardFriction;
    WheelFrictionCurve sidewaysFriction{0.2f, 1, 0.5f, 0.75f, 1};
    /// Casts a sphere of the wheel's radius instead of a ray: follows step edges and ramp faces
    /// more truly, at several times the cost.
    bool sphereCast = false;

    float motorTorque = 0;  // N m
    float brakeTorque = 0;  // N m, never reverses the wheel
    float steerAngle = 0;   // degrees about the object's up axis, positive turns right

    bool isGrounded() const { return grounded_; }
    /// Wheel spin in revolutions per minute.
    float rpm() const;
    /// False (and `hit` untouched) when the wheel is in the air.
    bool GetGroundHit(WheelHit& hit) const;
    /// Pose of the visual wheel: suspension travel, steer and spin.
    void GetWorldPose(Vector3& position, Quaternion& rotation) const;
    /// Body mass this wheel carries at rest (from the centre of mass), unless set here.
    float sprungMass() const { return sprungMass_; }
    void SetSprungMass(float kg);
    /// Suspension compression from full extension, metres.
    float compression() const { return compression_; }

    ColliderShape Shape() const override { return {}; }
    void OnEnable() override;
    void OnDisable() override;

    static constexpr auto fields() {
        return std::tuple_cat(
            Collider::fields(),
            std::tuple{field("center", &WheelCollider::center), field("radius", &WheelCollider::radius),
                       field("suspensionDistance", &WheelCollider::suspensionDistance),
                       field("suspensionSpring", &WheelCollider::suspensionSpring),
                       field("mass", &WheelCollider::mass),
                       field("wheelDampingRate", &WheelCollider::wheelDampingRate),
                       field("maxRpm", &WheelCollider::maxRpm),
                       field("forceAppPointDistance", &WheelCollider::forceAppPointDistance),
                       field("forwardFriction", &WheelCollider::forwardFriction),
                       field("sidewaysFriction", &WheelCollider::sidewaysFriction),
                       field("sphereCast", &WheelCollider::sphereCast),
                       field("motorTorque", &WheelCollider::motorTorque),
                       field("brakeTorque", &WheelCollider::brakeTorque),
                       field("steerAngle", &WheelCollider::steerAngle)});
    }

private:
    friend struct PhysicsWorldImpl;
    friend struct WheelSolver;
    // State of the last step, written by the physics world.
    bool grounded_ = false;
    WheelHit hit_;
    float omega_ = 0;        // rad/s
    float spinAngle_ = 0;    // radians
    float compression_ = 0;  // metres
    float sprungMass_ = 0;
    bool sprungMassSet_ = false;
};
