/*
 * Makes the Bloom component available to the type registry by name.
 */
#include "platform/render/Bloom.h"

#include "platform/TypeRegistry.h"

namespace {
const bool registered = RegisterComponent<Bloom>("Bloom");
}
