/*
 * Describes the sphere by its kind, local centre and radius, applying none of the object's scale
 * here.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/TypeRegistry.h"

namespace {
const bool registered = RegisterComponent<SphereCollider>("SphereCollider");
}

ColliderShape SphereCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}
