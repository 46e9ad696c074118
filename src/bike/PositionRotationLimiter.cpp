/*
 * LateUpdate first eases the forward bound toward its air or ground value, then clamps the local
 * position with it; the other bounds come straight from minPos and maxPos.
 */
#include "bike/PositionRotationLimiter.h"

#include "bike/MotocrossController.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/Transform.h"

namespace {
const bool registered = RegisterComponent<PositionRotationLimiter>("PositionRotationLimiter");
}

void PositionRotationLimiter::Start() {
    height = maxPos.z;
    if (!controller) controller = GetComponentInParent<MotocrossController>();
}

void PositionRotationLimiter::LateUpdate() {
    const MotocrossController* bike = controller.get();
    const bool inAir = bike && !bike->IsOnGround();
    // With timeLerp 1 and a 0.02 s frame, a bound at 0 heading for 0.5 moves to 0.01. Without a
    // controller the ground value applies.
    height = Mathf::Lerp(height, inAir ? maxPosJump : maxPos.z, timeLerp * Time::deltaTime());
    const Vector3 p = transform()->localPosition();
    transform()->SetLocalPosition({Mathf::Clamp(p.x, minPos.x, maxPos.x),
                                   Mathf::Clamp(p.y, minPos.y, maxPos.y),
                                   Mathf::Clamp(p.z, minPos.z, height)});
}
