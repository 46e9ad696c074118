/*
 * Eases two objects toward the poses that one shared index selects from two lists. Enabling jumps
 * the first object to its starting pose and selects the opening preset, so the view begins with a
 * glide.
 */
#include "cameras/GarageCameraMovement.h"

#include "platform/Mathf.h"
#include "platform/Time.h"

namespace {
const bool registered = RegisterComponent<GarageCameraMovement>("GarageCameraMovement");

// Euler angles are blended per component, without wrapping at 360: the poses are authored so.
void GlideTo(Transform* t, const GarageCameraMovement::PositionRider& pose, float k) {
    if (!t) return;
    t->SetPosition(Vec3::Lerp(t->position(), pose.pos, k));
    t->SetEulerAngles(Vec3::Lerp(t->eulerAngles(), pose.rot, k));
}
}  // namespace

void GarageCameraMovement::OnEnable() {
    if (Transform* t = target.get()) {
        t->SetPosition(startPos);
        t->SetEulerAngles(startRot);
    }
    Set(kOpeningPreset);
}

void GarageCameraMovement::Set(int index) { id = index; }

void GarageCameraMovement::Update() {
    const float k = kGlideRate * Time::deltaTime();
    // Each list has its own range check, so an index beyond one of them leaves just that object
    // still.
    if (id >= 0 && size_t(id) < positionRiders.size()) GlideTo(target.get(), positionRiders[size_t(id)], k);
    if (id >= 0 && size_t(id) < positionFloor.size()) GlideTo(floor.get(), positionFloor[size_t(id)], k);
}
