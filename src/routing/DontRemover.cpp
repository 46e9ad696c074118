/*
 * Registers DontRemover, a marker component that has no behaviour.
 */
#include "routing/DontRemover.h"

#include "platform/TypeRegistry.h"

namespace {
const bool registered = RegisterComponent<DontRemover>("DontRemover");
}
