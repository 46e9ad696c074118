/*
 * Registers EnableTrigger and schedules InvokeDelayedEvent by name after the given time.
 */
#include "ui/EnableTrigger.h"

#include "platform/TypeRegistry.h"

namespace {
const bool registered = RegisterComponent<EnableTrigger>("EnableTrigger");
}

void EnableTrigger::SetEvent(float time) {
    Invoke([this] { InvokeDelayedEvent(); }, time, "InvokeDelayedEvent");
}
