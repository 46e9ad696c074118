/*
 * Registers the capsule type by name; Shape returns a copy, so later field edits leave an earlier
 * result unchanged.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/TypeRegistry.h"

namespace {
const bool registered = RegisterComponent<CapsuleCollider>("CapsuleCollider");
}

ColliderShape CapsuleCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    s.direction = direction;
    return s;
}
