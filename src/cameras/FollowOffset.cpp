/*
 * Copies its target's position plus a stored offset, and its yaw, every frame. While the target
 * exists it also notes the controller's spare rider, so that once the target is gone Update
 * already knows what to follow next.
 */
#include "cameras/FollowOffset.h"

#include "bike/MotocrossController.h"
#include "platform/GameObject.h"
#include "platform/render/ShadowProjector.h"

namespace {
const bool registered = RegisterComponent<FollowOffset>("FollowOffset");
}

// Without a target the earlier offset is kept.
void FollowOffset::SetOffset() {
    if (target) offset = transform()->position() - target->position();
}

void FollowOffset::Start() { projector = GetComponent<ShadowProjector>(); }

void FollowOffset::Update() {
    if (target) {
        FollowTarget();
    } else if (backup) {
        // The crashed bike is gone; its backup copy carries on the race.
        target = backup.get();
    }
}

void FollowOffset::FollowTarget() {
    transform()->SetPosition(target->position() + offset);
    transform()->SetEulerAngles(Vector3(90, target->eulerAngles().y, 0));
    if (projector && !projector->target) projector->target = target.get();
    // The controller is looked up on one frame and its spare read from the next frame on.
    if (!motocrossController) {
        motocrossController = target->GetComponentInChildren<MotocrossController>();
    } else if (GameObject* spare = motocrossController->backupRider.get()) {
        backup = spare->transform();
    }
}
