/*
 * Registers the shadow projector as a component and keeps it listed while enabled, so that all()
 * yields the enabled projectors of the current world.
 */
#include "platform/render/ShadowProjector.h"

#include "platform/Engine.h"
#include "platform/TypeRegistry.h"

namespace {
const bool registered = RegisterComponent<ShadowProjector>("ShadowProjector");
}  // namespace

void ShadowProjector::OnEnable() { EnabledComponents::Enable(this); }

void ShadowProjector::OnDisable() { EnabledComponents::Disable(this); }

const std::vector<ShadowProjector*>& ShadowProjector::all() {
    return EnabledComponents::InCurrentWorld<ShadowProjector>();
}
