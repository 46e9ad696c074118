/*
 * Presents a rigid body to game code while the simulated state lives in the physics world. The
 * slot_ pointer decides the route: with a slot and an existing world, calls go to that world;
 * otherwise they use the kept velocities or the Transform, or do nothing. OnEnable asks the world
 * to add the body and OnDisable asks it to remove it, so the same getters and setters work on both
 * sides of that switch.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/GameObject.h"
#include "platform/TypeRegistry.h"
#include "platform/physics/PhysicsWorld.h"

namespace {
const bool registered = RegisterComponent<Rigidbody>("Rigidbody");

// With registeredOnly set, the lookup cannot create a world, so a getter or a teardown never
// starts physics just by asking. Only OnEnable passes false.
PhysicsWorld* WorldOf(const Rigidbody* rb, bool registeredOnly) {
    (void)rb;
    return registeredOnly ? PhysicsWorld::Existing() : PhysicsWorld::Current();
}
}  // namespace

Rigidbody::Rigidbody() = default;
Rigidbody::~Rigidbody() = default;

void Rigidbody::OnEnable() {
    if (PhysicsWorld* w = WorldOf(this, false)) w->AddBody(this);
}

void Rigidbody::OnDisable() {
    // OnDestroy also comes through here, so a body that holds no slot must leave without touching
    // the world.
    if (!slot_) return;
    if (PhysicsWorld* w = WorldOf(this, true)) w->RemoveBody(this);
}

void Rigidbody::OnDestroy() { OnDisable(); }

Vector3 Rigidbody::velocity() const {
    PhysicsWorld* w = slot_ ? WorldOf(this, true) : nullptr;
    return w ? w->BodyVelocity(this, false) : velocity_;
}

void Rigidbody::SetVelocity(const Vector3& v) {
    if (PhysicsWorld* w = slot_ ? WorldOf(this, true) : nullptr)
        w->SetBodyVelocity(this, v, false);
    else
        velocity_ = v;
}

Vector3 Rigidbody::angularVelocity() const {
    PhysicsWorld* w = slot_ ? WorldOf(this, true) : nullptr;
    return w ? w->BodyVelocity(this, true) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& v) {
    if (PhysicsWorld* w = slot_ ? WorldOf(this, true) : nullptr)
        w->SetBodyVelocity(this, v, true);
    else
        angularVelocity_ = v;
}

// Adds the spin's share, angular velocity cross the arm from the centre of mass, not from the
// object's origin. With spin (0, 2, 0) and a point 3 m along +z from that centre, the share is (6,
// 0, 0).
Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    return velocity() + glm::cross(angularVelocity(), worldPoint - worldCenterOfMass());
}

Vector3 Rigidbody::position() const {
    Vector3 p;
    Quaternion q;
    PhysicsWorld* w = slot_ ? WorldOf(this, true) : nullptr;
    // BodyPose can refuse by returning false; p is then ignored and the Transform answers.
    if (w && w->BodyPose(this, p, q)) return p;
    return gameObject() ? transform()->position() : Vector3(0);
}

Quaternion Rigidbody::rotation() const {
    Vector3 p;
    Quaternion q;
    PhysicsWorld* w = slot_ ? WorldOf(this, true) : nullptr;
    if (w && w->BodyPose(this, p, q)) return q;
    return gameObject() ? transform()->rotation() : Quat::Identity();
}

// The world takes a whole pose, so the current rotation is passed along to change the position
// alone; SetRotation does the reverse.
void Rigidbody::SetPosition(const Vector3& p) {
    if (PhysicsWorld* w = slot_ ? WorldOf(this, true) : nullptr)
        w->BodyPoseSet(this, p, rotation());
    else if (gameObject())
        transform()->SetPosition(p);
}

void Rigidbody::SetRotation(const Quaternion& q) {
    if (PhysicsWorld* w = slot_ ? WorldOf(this, true) : nullptr)
        w->BodyPoseSet(this, position(), Quat::Normalize(q));
    else if (gameObject())
        transform()->SetRotation(q);
}

void Rigidbody::MovePosition(const Vector3& p) { SetPosition(p); }
void Rigidbody::MoveRotation(const Quaternion& q) { SetRotation(q); }

Vector3 Rigidbody::worldCenterOfMass() const {
    if (PhysicsWorld* w = slot_ ? WorldOf(this, true) : nullptr) return w->BodyWorldCenterOfMass(this);
    return gameObject() ? transform()->TransformPoint(centerOfMass) : centerOfMass;
}

void Rigidbody::SetCenterOfMass(const Vector3& local) {
    centerOfMass = local;
    automaticCenterOfMass = false;
}

// Leaves the value in centerOfMass as it is; only the flag changes here.
void Rigidbody::ResetCenterOfMass() { automaticCenterOfMass = true; }

// Without a world, an Impulse of 10 on a mass of 2 adds 5 to velocity_, while a VelocityChange of
// 10 adds 10. The mass test guards the division, and Force and Acceleration leave no trace.
void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (PhysicsWorld* w = slot_ ? WorldOf(this, true) : nullptr) {
        w->BodyForce(this, force, nullptr, false, mode);
    } else if (!isKinematic && mass > 0) {
        // Out of the simulation only the instant kinds make sense; they land in the kept velocity.
        if (mode == ForceMode::Impulse) velocity_ += force / mass;
        if (mode == ForceMode::VelocityChange) velocity_ += force;
    }
}

void Rigidbody::AddRelativeForce(const Vector3& localForce, ForceMode mode) {
    AddForce(rotation() * localForce, mode);
}

// Unlike AddForce, this keeps nothing for a body outside the simulation: the torque is dropped.
void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (PhysicsWorld* w = slot_ ? WorldOf(this, true) : nullptr)
        w->BodyForce(this, torque, nullptr, true, mode);
}

void Rigidbody::AddRelativeTorque(const Vector3& localTorque, ForceMode mode) {
    AddTorque(rotation() * localTorque, mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode) {
    if (PhysicsWorld* w = slot_ ? WorldOf(this, true) : nullptr)
        w->BodyForce(this, force, &worldPoint, false, mode);
}

bool Rigidbody::IsSleeping() const {
    PhysicsWorld* w = slot_ ? WorldOf(this, true) : nullptr;
    return w && w->BodySleeping(this);
}

void Rigidbody::WakeUp() {
    if (PhysicsWorld* w = slot_ ? WorldOf(this, true) : nullptr) w->WakeBody(this);
}
