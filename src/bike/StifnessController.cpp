/*
 * Rewrites the wheel collider's sideways friction in each Update, with a stiffness taken from the
 * bike's current speed.
 */
#include "bike/StifnessController.h"

#include "bike/MotocrossController.h"
#include "platform/GameObject.h"

namespace {
const bool registered = RegisterComponent<StifnessController>("StifnessController");
constexpr float kLowSpeed = 10, kHighSpeed = 60;  // mph
}  // namespace

void StifnessController::Start() {
    wheelCollider = GetComponent<WheelCollider>();
    controller = GetComponentInParent<MotocrossController>();
    // The whole curve is copied, so writing it back later changes only the stiffness.
    if (WheelCollider* c = wheelCollider.get()) cur = c->sidewaysFriction;
}

void StifnessController::Update() {
    WheelCollider* c = wheelCollider.get();
    MotocrossController* bike = controller.get();
    if (!c || !bike) return;
    // With the default fields, 35 mph gives 0.5 * 12 + 1 = 7.
    cur.stiffness =
        Mathf::InverseLerp(kLowSpeed, kHighSpeed, bike->currentSpeed) * targetStiffness + defaultStifness;
    c->sidewaysFriction = cur;
}
