/*
 * Lists lights with the engine while they are enabled, and finds the sun by scanning the current
 * world's list on each call.
 */
#include "platform/render/Light.h"

#include "platform/Engine.h"
#include "platform/TypeRegistry.h"

namespace {
const bool registered = RegisterComponent<Light>("Light");
}  // namespace

void Light::OnEnable() { EnabledComponents::Enable(this); }

void Light::OnDisable() { EnabledComponents::Disable(this); }

Light* Light::sun() {
    Light* best = nullptr;
    // On equal intensity the light met first stays.
    for (Light* l : EnabledComponents::InCurrentWorld<Light>())
        if (l->type == LightType::Directional && (!best || l->intensity > best->intensity)) best = l;
    return best;
}
