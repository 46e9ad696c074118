/*
 * Registers the box type by name and describes it in local space from its current centre and size.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/TypeRegistry.h"

namespace {
const bool registered = RegisterComponent<BoxCollider>("BoxCollider");
}

ColliderShape BoxCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center;
    s.size = size;
    return s;
}
