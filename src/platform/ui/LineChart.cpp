/*
 * Registers LineChart under its name while static objects are initialised.
 */
#include "platform/ui/LineChart.h"

#include "platform/TypeRegistry.h"

namespace {
const bool registered = RegisterComponent<LineChart>("LineChart");
}
