/*
 * Eases the object towards its target each frame once IsStarted is set, and counts the time until
 * it disables itself.
 */
#include "ui/MoveToTarget.h"

#include "platform/Time.h"
#include "platform/TypeRegistry.h"

namespace {
const bool registered = RegisterComponent<MoveToTarget>("MoveToTarget");
constexpr float kFollowRate = 3;  // per second
constexpr float kLifetime = 5;    // seconds
}  // namespace

void MoveToTarget::Update() {
    if (!IsStarted) return;
    float dt = Time::deltaTime();
    if (Transform* t = target.get())
        transform()->SetPosition(Vec3::Lerp(transform()->position(), t->position(), kFollowRate * dt));
    // Time counts even without a target, so the component still switches off.
    timer_ += dt;
    if (timer_ > kLifetime) SetEnabled(false);
}
