/*
 * Registers the ContentSizeFitter component by name during static initialisation.
 */
#include "platform/ui/ContentSizeFitter.h"

#include "platform/TypeRegistry.h"

namespace {
const bool registered = RegisterComponent<ContentSizeFitter>("ContentSizeFitter");
}
