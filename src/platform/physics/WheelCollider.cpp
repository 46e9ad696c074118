/*
 * Holds the wheel's settings and turns the state left by the last physics step into readings for
 * game code. The friction curve is evaluated here, but the spin, compression and contact it
 * reports are written by the physics world.
 */
#include "platform/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/TypeRegistry.h"
#include "platform/physics/PhysicsWorld.h"

namespace {
const bool registered = RegisterComponent<WheelCollider>("WheelCollider");
}

float WheelFrictionCurve::Evaluate(float slip) const {
    // Cubic pieces with flat tangents at the extremum and the asymptote.
    float s = std::fabs(slip);
    // Avoids dividing by a zero extremum. With the defaults, slip 0.2 gives t = 0.5 and 0.6875,
    // and slip 0.6 gives 0.75.
    if (extremumSlip <= 0) return stiffness * asymptoteValue;
    if (s <= extremumSlip) {
        float t = s / extremumSlip;
        return stiffness * extremumValue * (1.5f * t - 0.5f * t * t * t);
    }
    if (s >= asymptoteSlip) return stiffness * asymptoteValue;
    float t = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
    return stiffness * (extremumValue + (asymptoteValue - extremumValue) * t * t * (3 - 2 * t));
}

float WheelCollider::rpm() const { return omega_ * 60.0f / (2 * Mathf::PI); }

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!grounded_) return false;
    hit = hit_;
    return true;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
    if (!gameObject()) {
        position = center;
        rotation = Quat::Identity();
        return;
    }
    Transform* t = transform();
    Quaternion q = t->rotation();
    Vector3 up = q * Vec3::up;
    // Compression is measured from full extension, so travel 0.3 with compression 0.1 puts the
    // wheel 0.2 below center.
    position = t->TransformPoint(center) - up * (suspensionDistance - compression_);
    // Applied right to left: spin about the axle, then steer, then the object's rotation, so the
    // axle turns with the steering.
    rotation =
        q * Quat::AngleAxis(steerAngle, Vec3::up) * Quat::AngleAxis(spinAngle_ * Mathf::Rad2Deg, Vec3::right);
}

void WheelCollider::SetSprungMass(float kg) {
    sprungMass_ = std::max(0.0f, kg);
    sprungMassSet_ = true;
}

void WheelCollider::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->AddWheel(this);
}

void WheelCollider::OnDisable() {
    // Cleared before the lookups, so GetGroundHit reports no contact even when no engine or world
    // is found.
    grounded_ = false;
    if (Engine* e = Engine::Current())
        if (PhysicsWorld* w = e->FindSubsystem<PhysicsWorld>()) w->RemoveWheel(this);
}
