/*
 * Records its pose at Start, compares against it in each Update and queues one delayed return per
 * knock.
 */
#include "race/Box.h"

#include "platform/Transform.h"

namespace {
const bool registered = RegisterComponent<Box>("Box");
constexpr float kTolerance = 1e-10f;  // squared difference that counts as moved
}  // namespace

void Box::Start() {
    startPos = transform()->position();
    startEuler = transform()->eulerAngles();
}

void Box::Update() {
    // While a return is pending, further movement neither queues another nor restarts the wait.
    if (isCalled || !Moved()) return;
    isCalled = true;
    Invoke([this] { PutBack(); }, waitTime);
}

// Both differences are squared, so 1e-10 means about 0.00001 units or degrees.
bool Box::Moved() const {
    return Vec3::SqrMagnitude(transform()->position() - startPos) >= kTolerance ||
           Vec3::SqrMagnitude(transform()->eulerAngles() - startEuler) >= kTolerance;
}

void Box::PutBack() {
    transform()->SetPositionAndRotation(startPos, Quat::Euler(startEuler));
    isCalled = false;
}
