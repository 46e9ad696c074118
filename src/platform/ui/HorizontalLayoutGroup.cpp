/*
 * Registers HorizontalLayoutGroup in the type registry under its own class name.
 */
#include "platform/ui/HorizontalLayoutGroup.h"

#include "platform/TypeRegistry.h"

namespace {
const bool registered = RegisterComponent<HorizontalLayoutGroup>("HorizontalLayoutGroup");
}
