/*
 * Registers the component under its name and hands physics a shape description, whose mesh stays
 * null when neither the field nor a MeshFilter supplies one.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/GameObject.h"
#include "platform/TypeRegistry.h"
#include "platform/render/MeshFilter.h"

namespace {
const bool registered = RegisterComponent<MeshCollider>("MeshCollider");
}

ColliderShape MeshCollider::Shape() const {
    ColliderShape s;
    s.kind = convex ? ColliderShape::Kind::ConvexMesh : ColliderShape::Kind::Mesh;
    s.mesh = sharedMesh;
    if (!s.mesh && gameObject())
        if (MeshFilter* f = gameObject()->GetComponent<MeshFilter>()) s.mesh = f->mesh;
    return s;
}
