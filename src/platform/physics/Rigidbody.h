#pragma once
// A simulated body. Its colliders are the enabled colliders on its object and below it (down to
// the next Rigidbody). Game code may move it through its Transform (a teleport), set its pose
// directly every step (SetPosition/SetRotation, MovePosition/MoveRotation: no jitter), set its
// velocities and push it. Drag works as in game engines: each step the velocity is scaled by
// 1 / (1 + drag × dt). Settings are public fields, followed at the next physics step.
#include <cstdint>
#include <tuple>

#include "platform/Component.h"
#include "platform/Mathf.h"

struct BodySlot;

enum class ForceMode {
    Force,           // newtons, over the step
    Acceleration,    // m/s², over the step, whatever the mass
    Impulse,         // newton seconds, at once
    VelocityChange,  // m/s, at once, whatever the mass
};

/// Axes frozen in world space.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return RigidbodyConstraints(int(a) | int(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return RigidbodyConstraints(int(a) & int(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (int(set) & int(flag)) != 0;
}

class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass = 1;                // kilograms
    float drag = 0;                // per second, see above
    float angularDrag = 0.05f;     // per second, on the angular velocity
    float maxAngularVelocity = 7;  // radians per second
    bool useGravity = true;
    /// Moved only by game code (transform or MovePosition); pushes dynamic bodies, is never pushed.
    bool isKinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    /// Local centre of mass; taken from the colliders' volumes while automaticCenterOfMass is on.
    Vector3 centerOfMass{0};
    bool automaticCenterOfMass = true;
    /// Principal moments of inertia (kg m²); zero means: from the colliders.
    Vector3 inertiaTensor{0};

    // Velocities, world space (angular in radians per second).
    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& w);
    /// Velocity of a world point moving with the body.
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;

    /// The body's pose (its object's pose, not the centre of mass).
    Vector3 position() const;
    Quaternion rotation() const;
    /// Places the body at once (velocities kept); the Transform follows after the step.
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    void MovePosition(const Vector3& p);
    void MoveRotation(const Quaternion& q);
    Vector3 worldCenterOfMass() const;
    /// Sets `centerOfMass` and turns the automatic centre off.
    void SetCenterOfMass(const Vector3& local);
    void ResetCenterOfMass();

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& localForce, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& localTorque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint,
                            ForceMode mode = ForceMode::Force);

    /// A resting body stops being simulated until something touches or pushes it.
    bool IsSleeping() const;
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static constexpr auto fields() {
        return std::tuple{field("mass", &Rigidbody::mass),
                          field("drag", &Rigidbody::drag),
                          field("angularDrag", &Rigidbody::angularDrag),
                          field("maxAngularVelocity", &Rigidbody::maxAngularVelocity),
                          field("useGravity", &Rigidbody::useGravity),
                          field("isKinematic", &Rigidbody::isKinematic),
                          field("constraints", &Rigidbody::constraints),
                          field("centerOfMass", &Rigidbody::centerOfMass),
                          field("automaticCenterOfMass", &Rigidbody::automaticCenterOfMass),
                          field("inertiaTensor", &Rigidbody::inertiaTensor)};
    }

private:
    friend class PhysicsWorld;
    friend struct PhysicsWorldImpl;
    BodySlot* slot_ = nullptr;  // owned by the physics world while registered
    // Kept while the body is out of the simulation (inactive object) and restored on return.
    Vector3 velocity_{0};
    Vector3 angularVelocity_{0};
};
