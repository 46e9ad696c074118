/*
 * Only registers the component type under its name; nothing runs per frame.
 */
#include "ui/UIParentChanger.h"

#include "platform/TypeRegistry.h"

namespace {
const bool registered = RegisterComponent<UIParentChanger>("UIParentChanger");
}
