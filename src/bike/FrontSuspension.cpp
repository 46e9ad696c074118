/*
 * Maps the target's local height to a fork position and a wheel z.
 */
#include "bike/FrontSuspension.h"

namespace {
const bool registered = RegisterComponent<FrontSuspension>("FrontSuspension");
}

void FrontSuspension::LateUpdate() {
    if (!target) return;
    const float t = Mathf::InverseLerp(minPosTargetY, maxPosTargetY, target->localPosition().y);
    if (Transform* fork = frontSuspension.get()) fork->SetLocalPosition(Vec3::Lerp(minPos, maxPos, t));
    if (Transform* w = wheel.get()) {
        Vector3 p = w->localPosition();
        // Reversed because minPosWheelZ belongs to full compression: t = 1 gives minPosWheelZ, t =
        // 0 gives maxPosWheelZ.
        p.z = Mathf::Lerp(minPosWheelZ, maxPosWheelZ, 1 - t);
        w->SetLocalPosition(p);
    }
}
