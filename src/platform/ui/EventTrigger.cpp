/*
 * Registers EventTrigger in the type registry under its own class name.
 */
#include "platform/ui/EventTrigger.h"

#include "platform/TypeRegistry.h"

namespace {
const bool registered = RegisterComponent<EventTrigger>("EventTrigger");
}
