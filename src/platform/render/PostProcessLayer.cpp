/*
 * Registers PostProcessLayer under its own name during static initialisation.
 */
#include "platform/render/PostProcessLayer.h"

#include "platform/TypeRegistry.h"

namespace {
const bool registered = RegisterComponent<PostProcessLayer>("PostProcessLayer");
}
