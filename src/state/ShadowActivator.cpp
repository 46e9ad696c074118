/*
 * Gives a shadow projector its texture size on waking, then enables or disables it on each update
 * by distance from the main camera.
 */
#include "state/ShadowActivator.h"

#include "platform/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/ShadowProjector.h"
#include "state/TrackProperties.h"

namespace {
const bool registered = RegisterComponent<ShadowActivator>("ShadowActivator");
}

void ShadowActivator::Awake() {
    projector = GetComponent<ShadowProjector>();
    // Riders' shadows are made after the scene's quality level was applied.
    if (TrackProperties* track = TrackProperties::instance.get(); track && projector)
        track->ApplyShadowQuality(*projector);
}

void ShadowActivator::Update() {
    // The lookup repeats until a camera turns up; the distance test starts on the update after
    // that.
    if (!cameraTransform) {
        TrackProperties* track = TrackProperties::instance.get();
        if (Camera* main = track ? track->MainCamera() : nullptr) cameraTransform = main->transform();
        return;
    }
    if (!projector) return;
    const float distance = Vec3::Distance(transform()->position(), cameraTransform->position());
    // The comparison is strict: at exactly 50 with the default limit, the projector is off.
    projector->SetEnabled(distance < maximumDistance);
}
