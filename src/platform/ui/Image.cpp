/*
 * Registers Image in the type registry under its own class name.
 */
#include "platform/ui/Image.h"

#include "platform/TypeRegistry.h"

namespace {
const bool registered = RegisterComponent<Image>("Image");
}
