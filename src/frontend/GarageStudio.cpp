/*
 * Creates the garage stage when enabled and tears it down when disabled. The stage camera and the
 * view share one render target, and the rotator is given the stage's target and camera, so all
 * three links depend on the stage's lifetime. Set passes a pose on to the stage's
 * GarageCameraMovement.
 */
#include "frontend/GarageStudio.h"

#include <algorithm>

#include "bike/BikeModel.h"
#include "cameras/CameraRotatorGarage.h"
#include "cameras/GarageCameraMovement.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture.h"
#include "platform/ui/RectTransform.h"
#include "race/MotocrossUserInfo.h"

namespace {
const bool registered = RegisterComponent<GarageStudio>("GarageStudio");

// The view's rectangle in screen pixels (the canvas scales the reference layout to the screen).
Vector2 PixelSize(const RawImage& view) {
    Vector2 size(Screen::width(), Screen::height());
    if (auto* rt = view.GetComponent<RectTransform>()) {
        // On a 3840-pixel-wide screen the scale is 2, so a 1200 by 900 view becomes 2400 by 1800
        // and is clamped to 2048 by 1800. A view of 1 unit or less on either side falls back to
        // the screen size.
        const Vector2 s = rt->size();
        if (s.x > 1 && s.y > 1) size = s * (float(Screen::width()) / 1920.0f);
    }
    return {std::clamp(size.x, 64.0f, 2048.0f), std::clamp(size.y, 64.0f, 2048.0f)};
}
}  // namespace

GameObject* GarageStudio::stage() const { return stage_.get(); }

GarageCameraMovement* GarageStudio::movement() const {
    return stage_ ? stage_->GetComponentInChildren<GarageCameraMovement>(true) : nullptr;
}

void GarageStudio::OnEnable() {
    if (!stageTemplate || stage_) return;
    GameObject* stage = Instantiate(stageTemplate.get(), stagePosition, Quat::Identity());
    stage->SetActive(true);
    // Assigned before movement() is called below, since that searches stage_.
    stage_ = stage;
    Camera* cam = stage->GetComponentInChildren<Camera>(true);
    GarageCameraMovement* glide = movement();
    if (!cam || !glide) {
        Log("GarageStudio: the stage needs a camera and a GarageCameraMovement");
        return;
    }
    if (RawImage* v = view.get()) {
        const Vector2 px = PixelSize(*v);
        target_ = Texture::CreateRenderTarget(int(px.x), int(px.y));
        cam->targetTexture = target_;
        v->texture.Set(target_, "");
    }
    // The player's bike carries the player's racing number, as on the grid.
    if (auto* rider = stage->GetComponentInChildren<MotocrossUserInfo>(true))
        if (auto* model = stage->GetComponentInChildren<BikeModel>(true)) model->SetPlateNumber(rider->userNumber);
    if (CameraRotatorGarage* r = rotator.get()) {
        r->target = glide->target.get();
        r->cam = cam->transform();
        // Started last, once its target and camera are both set.
        r->SetIsStarted(true);
    }
}

void GarageStudio::OnDisable() {
    // Stopped before the stage goes, because its target and camera belong to that stage.
    if (CameraRotatorGarage* r = rotator.get()) r->SetIsStarted(false);
    if (RawImage* v = view.get()) v->texture.Set(nullptr, "");
    if (GameObject* s = stage_.get()) Destroy(s);
    // Cleared so that the next OnEnable passes its guard and builds a new stage, with a target
    // sized for the view at that time.
    stage_ = nullptr;
    target_.reset();
}

void GarageStudio::Set(int preset) {
    // Without a stage the preset is dropped, not kept for later.
    if (GarageCameraMovement* glide = movement()) glide->Set(preset);
}
