/*
 * Registers AllAction by name while initialising a constant at namespace scope.
 */
#include "ui/AllAction.h"

#include "platform/TypeRegistry.h"

namespace {
const bool registered = RegisterComponent<AllAction>("AllAction");
}
