/*
 * Hooks the render of the camera on its own object, clearing the global fog flag just before it
 * and restoring the saved value just after.
 */
#include "cameras/FogCamera.h"

#include "platform/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"

namespace {
const bool registered = RegisterComponent<FogCamera>("FogCamera");
}

void FogCamera::OnEnable() {
    Camera* camera = GetComponent<Camera>();
    // A second pair of hooks on re-enabling would save the already cleared flag as fogBefore, and
    // the scene's fog would stay off.
    if (!camera || hookedCamera.get() == camera) return;
    hookedCamera = camera;
    // The camera may outlive this component: the hooks look it up again on every
    // render.
    Ref<FogCamera> self = this;
    camera->onPreRender.push_back([self](Camera&) {
        if (FogCamera* f = self.get(); f && f->isActiveAndEnabled()) f->OnPreRender();
    });
    camera->onPostRender.push_back([self](Camera&) {
        if (FogCamera* f = self.get(); f && f->isActiveAndEnabled()) f->OnPostRender();
    });
}

void FogCamera::OnPreRender() {
    fogBefore = RenderSettings::fog;
    RenderSettings::fog = false;
}

void FogCamera::OnPostRender() { RenderSettings::fog = fogBefore; }
