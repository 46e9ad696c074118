#include "platform/ui/RectMask2D.h"

#include "platform/TypeRegistry.h"

namespace {
const bool registered = RegisterComponent<RectMask2D>("RectMask2D");
}
