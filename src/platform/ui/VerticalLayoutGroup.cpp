/*
 * Registers VerticalLayoutGroup by name, so it can be created from it.
 */
#include "platform/ui/VerticalLayoutGroup.h"

#include "platform/TypeRegistry.h"

namespace {
const bool registered = RegisterComponent<VerticalLayoutGroup>("VerticalLayoutGroup");
}
