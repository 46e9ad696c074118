#include "ads/AdManager.h"

#include "platform/TypeRegistry.h"

namespace {
const bool registered = RegisterComponent<AdManager>("AdManager");
}  // namespace
