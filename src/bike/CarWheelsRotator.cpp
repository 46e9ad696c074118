/*
 * Turns each listed wheel by a fixed angle per frame and keeps the starting rotations for a reset.
 */
#include "bike/CarWheelsRotator.h"

namespace {
const bool registered = RegisterComponent<CarWheelsRotator>("CarWheelsRotator");
}

void CarWheelsRotator::Awake() {
    startSpeed = maxSpeed;
    defaultRots.clear();
    // An empty slot still gets an entry, so both lists share one index.
    for (const auto& w : wheels) defaultRots.push_back(w ? w->localRotation() : Quat::Identity());
}

void CarWheelsRotator::Update() {
    const Quaternion spin = Quat::AngleAxis(maxSpeed, Vec3::right);
    for (const auto& w : wheels)
        if (w) w->SetLocalRotation(w->localRotation() * spin);
}

void CarWheelsRotator::ResetRotation() {
    for (size_t i = 0; i < wheels.size() && i < defaultRots.size(); ++i)
        if (Transform* w = wheels[i].get()) w->SetLocalRotation(defaultRots[i]);
}
