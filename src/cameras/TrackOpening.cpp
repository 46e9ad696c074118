/*
 * Borrows the chase camera's rig for a timed flight along the circuit. Start saves the poses of
 * rig and pivot and disables the controller, Update advances unscaled time and places both through
 * Fly, and Finish restores them, hands control back and raises onEnd. Running out of time,
 * skipping and having nothing to fly all end in Finish, whose flag makes it act once.
 */
#include "cameras/TrackOpening.h"

#include "cameras/CameraController.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/spline/BezierSpline.h"
#include "race/MotocrossRaceManager.h"
#include "routing/MotocrossWaypoint.h"

namespace {
const bool registered = RegisterComponent<TrackOpening>("TrackOpening");

// Eases in and out over 0 to 1: 0.25 gives 0.156, 0.5 gives 0.5, and the slope is zero at both
// ends.
float SmoothStep(float t) { return t * t * (3 - 2 * t); }
}  // namespace

void TrackOpening::Start() {
    chase_ = CameraController::instance.get();
    const MotocrossRaceManager* race = MotocrossRaceManager::instance.get();
    // Without a circuit to show, or with the countdown already asked for, there is nothing to fly.
    if (!chase_ || !race || !race->finalWaypoint || race->isReady || race->isStarted) {
        Finish();
        return;
    }
    rigPosition_ = chase_->transform()->position();
    rigRotation_ = chase_->transform()->rotation();
    if (Transform* pivot = chase_->pivot.get()) {
        pivotPosition_ = pivot->localPosition();
        pivotRotation_ = pivot->localRotation();
    }
    // Keeps the chase step from moving the rig during the flight. Finish also reads the disabled
    // state as the sign that there are saved poses to restore.
    chase_->SetEnabled(false);
    Fly(0);
}

void TrackOpening::Update() {
    if (finished_) return;
    elapsed_ += Time::unscaledDeltaTime();
    if (elapsed_ >= duration) {
        Finish();
        return;
    }
    Fly(elapsed_ / duration);
}

void TrackOpening::Fly(float t) {
    const MotocrossRaceManager* race = MotocrossRaceManager::instance.get();
    if (!race || !race->finalWaypoint || !chase_) return;
    const BezierSpline* circuit = race->finalWaypoint.get();
    Vector3 ahead;
    const float length = circuit->Length();
    const float s = SmoothStep(t);
    // The sweep runs backwards from the far point of the share to the grid, so it ends where the
    // chase camera takes over.
    const float dist = length * share * (1 - s);
    // On a 1000 m circuit with a share of 0.45, dist runs from 450 m at t = 0 through 225 m at the
    // midpoint to 0.
    const RoutePoint look = MotocrossWaypoint::PointAt(circuit, dist, length, ahead);
    // The lift peaks near t = 0.43 and is back to zero from about t = 0.87, leaving the eye 6 m
    // above the route for the rest.
    const float lift = height * std::sin(Mathf::PI * std::min(1.0f, t * 1.15f));
    const Vector3 eye = look.position - look.direction * behind + Vec3::up * (6 + lift);
    Transform* rig = chase_->transform();
    rig->SetPosition(eye);
    if (Transform* pivot = chase_->pivot.get()) {
        // With the pivot's offset cleared the camera sits exactly at the eye, and its world
        // rotation makes the rig's own heading irrelevant.
        pivot->SetLocalPosition(Vec3::zero);
        pivot->SetRotation(Quat::LookRotation(look.position - eye, Vec3::up));
    }
}

void TrackOpening::Finish() {
    if (finished_) return;
    finished_ = true;
    if (chase_ && !chase_->enabled()) {
        chase_->transform()->SetPositionAndRotation(rigPosition_, rigRotation_);
        if (Transform* pivot = chase_->pivot.get()) {
            pivot->SetLocalPosition(pivotPosition_);
            pivot->SetLocalRotation(pivotRotation_);
        }
        chase_->SetEnabled(true);
    }
    onEnd.Invoke();
    gameObject()->SetActive(false);
}
