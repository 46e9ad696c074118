/*
 * Registers the component under its name during static initialisation; nothing else runs.
 */
#include "routing/MotocrossWaypointContainer.h"

#include "platform/TypeRegistry.h"

namespace {
const bool registered = RegisterComponent<MotocrossWaypointContainer>("MotocrossWaypointContainer");
}
