/*
 * Turns pointer and touch input into two motions: a drag sets the target's yaw, and a pinch or the
 * wheel slides the camera along its local x. A drag measures from the pose and position saved when
 * it began, while both zooms ease a step per frame from Update and end in the same clamp. Update
 * picks the zoom by touch count, and a pinch cancels a wheel zoom under way.
 */
#include "cameras/CameraRotatorGarage.h"

#include "platform/Input.h"
#include "platform/Mathf.h"
#include "platform/Time.h"

namespace {
const bool registered = RegisterComponent<CameraRotatorGarage>("CameraRotatorGarage");
}

// Shared by both drag handlers, so a second finger stops the turning and a pinch doesn't also spin
// the target.
bool CameraRotatorGarage::TurnAllowed() const { return isStarted_ && Input::touchCount() < 2 && target; }

void CameraRotatorGarage::OnBeginDrag(const PointerEventData& e) {
    if (!TurnAllowed()) return;
    startRot = target->localEulerAngles();
    startPos = e.position;
}

void CameraRotatorGarage::OnDrag(const PointerEventData& e) {
    if (!TurnAllowed()) return;
    // Measured from the start of the drag, not the last event, so rounding can't build up. Moving
    // 20 pixels left at speed 10 gives startRot plus 200 degrees.
    const float dx = startPos.x - e.position.x;
    target->SetLocalEulerAngles(startRot + Vector3(0, dx * speedRotate, 0));
}

void CameraRotatorGarage::Update() {
    const float dt = Time::deltaTime();
    isMultiTouch = Input::touchCount() > 1;
    if (Input::touchCount() != 2) {
        // Makes the next pinch take a fresh starting spread and camera position.
        setup = false;
        WheelZoom(dt);
        return;
    }
    wheelZooming_ = false;
    Pinch(dt);
}

void CameraRotatorGarage::Pinch(float dt) {
    Transform* c = cam.get();
    if (!c) return;
    const float spread = glm::length(Input::GetTouch(0).position - Input::GetTouch(1).position);
    if (!setup) {
        setup = true;
        startX = c->localPosition().x;
        magnitudeDeltaPos = spread;
    }
    Vector3 p = c->localPosition();
    // With 0.2 per pixel, fingers going from 100 to 150 pixels apart put the goal 10 units above
    // startX.
    Vector3 goal(startX + (spread - magnitudeDeltaPos) * tressholdZoom, p.y, p.z);
    c->SetLocalPosition(Vec3::Lerp(p, goal, speedZoom * dt));
    ClampZoom();
}

void CameraRotatorGarage::OnScroll(const PointerEventData& e) {
    Transform* c = cam.get();
    if (!c || e.scrollDelta.y == 0 || Input::touchCount() == 2) return;
    // Only the first notch starts from the camera's position; later ones add to the pending goal,
    // so quick notches aren't lost. Two notches from -15 aim for -11.
    if (!wheelZooming_) wheelGoal_ = c->localPosition().x;
    wheelGoal_ = Mathf::Clamp(wheelGoal_ + e.scrollDelta.y * wheelZoomStep, minZoom, maxZoom);
    wheelZooming_ = true;
}

void CameraRotatorGarage::WheelZoom(float dt) {
    Transform* c = cam.get();
    if (!c || !wheelZooming_) return;
    Vector3 p = c->localPosition();
    p.x = Mathf::Lerp(p.x, wheelGoal_, speedZoom * dt);
    // Easing by a share of the gap may never quite arrive, so the last hundredth is snapped and
    // the zoom ends.
    if (std::abs(p.x - wheelGoal_) < 0.01f) {
        p.x = wheelGoal_;
        wheelZooming_ = false;
    }
    c->SetLocalPosition(p);
    ClampZoom();
}

void CameraRotatorGarage::ClampZoom() {
    Transform* c = cam.get();
    Vector3 p = c->localPosition();
    p.x = Mathf::Clamp(p.x, minZoom, maxZoom);
    c->SetLocalPosition(p);
}
