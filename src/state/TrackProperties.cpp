/*
 * Applies a quality level to the track scene: shadow texture size, frame rate, fog, and the
 * cameras' clip distance and post-processing. SetQualityGame does this in one pass and remembers
 * the shadow size. ApplyShadowQuality later hands that size to projectors that appear afterwards,
 * such as those waking with a ShadowActivator.
 */
#include "state/TrackProperties.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/render/Bloom.h"
#include "platform/render/Camera.h"
#include "platform/render/PostProcessLayer.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/ShadowProjector.h"
#include "state/QualityGame.h"
#include "state/StaticData.h"

namespace {
const bool registered = RegisterComponent<TrackProperties>("TrackProperties");

// Post-processing costs too much below the top levels.
bool PostProcessingOn(const QualityGame& q) { return q.qualityLevel > 4; }

void SetPostProcessing(Camera& camera, bool on) {
    if (auto* layer = camera.GetComponent<PostProcessLayer>()) {
        layer->SetEnabled(on);
        // Set whether the layer is on or off, so the top levels run without this antialiasing too.
        layer->antialiasingMode = AntialiasingMode::None;
    }
    if (auto* volume = camera.GetComponent<PostProcessVolume>()) volume->SetEnabled(on);
}
}  // namespace

void TrackProperties::Awake() { instance = this; }

void TrackProperties::Start() {
    // A list that is already filled, by the scene or by an earlier SetQualityGame, is kept.
    if (cams.empty()) FindCameras();
}

Camera* TrackProperties::MainCamera() {
    if (!cam) cam = Camera::main();
    return cam.get();
}

void TrackProperties::FindCameras() {
    cams.clear();
    // Inactive cameras too: the map camera may be switched on later in the race.
    for (Camera* c : FindObjectsOfType<Camera>(true)) cams.emplace_back(c);
}

void TrackProperties::SetQualityGame(const QualityGame& qualityGame) {
    if (qualityGame.useShadow) SetShadowSizes(qualityGame.shadowQuality);
    // Recorded even when the level has shadows off, although the existing projectors are not
    // resized then.
    shadowSize_ = qualityGame.shadowQuality;
    StaticData::SetFps();
    RenderSettings::fog = qualityGame.useFog;
    if (shadowContainer) shadowContainer->gameObject()->SetActive(qualityGame.useShadow);
    // The level may be applied before Start has run, so the list is filled here as well.
    if (cams.empty()) FindCameras();
    // Handled apart from the list because only the main camera has its Bloom switched off, and
    // because it may be missing from cams.
    if (Camera* main = MainCamera()) ConfigureMainCamera(*main, qualityGame);
    for (const Ref<Camera>& c : cams)
        if (c) ConfigureCamera(*c, qualityGame);
}

void TrackProperties::ApplyShadowQuality(ShadowProjector& projector) const {
    // Zero means no size has been recorded yet, and the projector keeps its own.
    if (shadowSize_ > 0) projector.SetTextureSize(shadowSize_);
}

void TrackProperties::SetShadowSizes(int size) {
    if (!shadowContainer) return;
    for (Transform* child : shadowContainer->children()) {
        auto* projector = child->gameObject()->GetComponent<ShadowProjector>();
        if (!projector) break;
        projector->SetTextureSize(size);
    }
}

void TrackProperties::ConfigureMainCamera(Camera& camera, const QualityGame& q) {
    camera.farClipPlane = q.cameraDistance;
    if (auto* bloom = camera.GetComponent<Bloom>()) bloom->SetEnabled(false);
    SetPostProcessing(camera, PostProcessingOn(q));
}

void TrackProperties::ConfigureCamera(Camera& camera, const QualityGame& q) {
    camera.farClipPlane = q.cameraDistance;
    SetPostProcessing(camera, PostProcessingOn(q));
}
