/*
 * Moves its object along a spline by speed times frame time, turns it toward the curve, then
 * brakes and handles the curve's ends. Update keeps that order, so braking and the end check both
 * judge the progress just reached. The two keep separate flags, though both raise onPathCompleted.
 */
#include "bike/MotocrossCurveRide.h"

#include "bike/CarWheelsRotator.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/spline/BezierSpline.h"

namespace {
const bool registered = RegisterComponent<MotocrossCurveRide>("MotocrossCurveRide");
constexpr int kMoveAccuracy = 3;
}  // namespace

// Must run before OnEnable, which copies maxSpeed back into speed and would otherwise start the
// bike at 0.
void MotocrossCurveRide::Awake() { maxSpeed = speed; }

void MotocrossCurveRide::OnEnable() {
    // A show bike enabled again rides the curve afresh, not stopped where it braked last time.
    progress = 0;
    speed = maxSpeed;
    isGoingForward = true;
    called = false;
    onPathCompletedCalledAt1 = onPathCompletedCalledAt0 = false;
}

void MotocrossCurveRide::Update() {
    const BezierSpline* curve = spline.get();
    if (!curve) return;
    const float dt = Time::deltaTime();
    transform()->SetPosition(
        curve->MoveAlongSpline(progress, isGoingForward ? speed * dt : -speed * dt, kMoveAccuracy));
    // Sampled before Brake, which can set speed to 0: the direction passed to HandleEnd must match
    // the move made this frame.
    const float s = speed;
    const bool wasGoingForward = isGoingForward;
    if (lookForward) {
        Quaternion along = Quat::LookRotation(curve->GetDirection(progress), Vec3::up);
        transform()->SetRotation(Quat::Lerp(transform()->rotation(), along, rotationLerpModifier * dt));
    }
    Brake(dt);
    if (CarWheelsRotator* w = wheel.get())
        w->maxSpeed = Mathf::InverseLerp(0, maxSpeed, speed) * w->StartSpeed();
    HandleEnd((s > 0) == wasGoingForward);
}

void MotocrossCurveRide::Brake(float dt) {
    if (progress < breakProgress || speed <= 0) return;
    speed -= speedBreak * dt;
    if (speed >= 0) return;
    speed = 0;
    if (called) return;
    called = true;
    onPathCompleted.Invoke();
}

void MotocrossCurveRide::HandleEnd(bool movingForward) {
    const float end = movingForward ? 1.0f : 0.0f;
    bool& announced = movingForward ? onPathCompletedCalledAt1 : onPathCompletedCalledAt0;
    if (movingForward ? progress < 1 : progress > 0) {
        // Back inside the curve the flag is rearmed, so a Loop announces its end on each lap,
        // while Once, held at the end, does not repeat it.
        announced = false;
        return;
    }
    if (!announced) {
        announced = true;
        onPathCompleted.Invoke();
    }
    switch (travelMode) {
        case TravelMode::Once:
            progress = end;
            break;
        case TravelMode::Loop:
            // The overshoot is kept: 1.03 becomes 0.03 going forward, and -0.03 becomes 0.97 going
            // back.
            progress += movingForward ? -1.0f : 1.0f;
            break;
        case TravelMode::PingPong:
            progress = 2 * end - progress;  // mirrored back inside the curve
            isGoingForward = !isGoingForward;
            break;
    }
}
