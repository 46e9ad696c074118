/*
 * Registers the component type during static initialisation and passes each enable and disable on
 * to EnabledComponents, whose list for the current world is what all() returns.
 */
#include "platform/render/PostProcessVolume.h"

#include "platform/Engine.h"
#include "platform/TypeRegistry.h"

namespace {
const bool registered = RegisterComponent<PostProcessVolume>("PostProcessVolume");
}  // namespace

void PostProcessVolume::OnEnable() { EnabledComponents::Enable(this); }

void PostProcessVolume::OnDisable() { EnabledComponents::Disable(this); }

const std::vector<PostProcessVolume*>& PostProcessVolume::all() {
    return EnabledComponents::InCurrentWorld<PostProcessVolume>();
}
