/*
 * Registers DelayAction and schedules OnAction by name on each enable.
 */
#include "ui/DelayAction.h"

#include "platform/TypeRegistry.h"

namespace {
const bool registered = RegisterComponent<DelayAction>("DelayAction");
}

void DelayAction::OnEnable() {
    Invoke([this] { OnAction(); }, delay, "OnAction");
}
