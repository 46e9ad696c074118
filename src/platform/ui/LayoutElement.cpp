/*
 * Registers LayoutElement in the type registry under its own class name.
 */
#include "platform/ui/LayoutElement.h"

#include "platform/TypeRegistry.h"

namespace {
const bool registered = RegisterComponent<LayoutElement>("LayoutElement");
}
