/*
 * Registers AnimationTrigger by name through the initialiser of a file-local constant.
 */
#include "ui/AnimationTrigger.h"

#include "platform/TypeRegistry.h"

namespace {
const bool registered = RegisterComponent<AnimationTrigger>("AnimationTrigger");
}
