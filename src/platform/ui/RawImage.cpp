/*
 * Makes RawImage known to the type registry during static initialisation.
 */
#include "platform/ui/RawImage.h"

#include "platform/TypeRegistry.h"

namespace {
const bool registered = RegisterComponent<RawImage>("RawImage");
}
