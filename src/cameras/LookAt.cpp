/*
 * Turns its object toward the target each frame, then zeroes the local z angle.
 */
#include "cameras/LookAt.h"

namespace {
const bool registered = RegisterComponent<LookAt>("LookAt");
}

void LookAt::Update() {
    if (!target) return;
    transform()->LookAt(target->position());
    const Vector3 angles = transform()->localEulerAngles();
    transform()->SetLocalEulerAngles(Vector3(angles.x, angles.y, 0));
}
