#pragma once
#include <string>

#include "platform/render/Mesh.h"

/// Built-in unit shapes, shared (do not modify the returned meshes).
struct Primitives {
    /// "Cube" (1 m), "Sphere" (1 m across), "SmallSphere" (the same with fewer segments, for round
    /// things that are never more than a few pixels across), "Cylinder" (1 m across, 2 m tall), "Capsule"
    /// (1 m across, 2 m tall), "Cone" (1 m across at the foot, 2 m tall, a blunt tip), "Plane" (10 m, facing
    /// up), "Quad" (1 m, facing -z). Null otherwise.
    static MeshPtr Get(const std::string& name);
    static MeshPtr Box(const Vector3& size);
    static MeshPtr Cylinder(float radius, float height, int segments, bool alongX = false);
    /// A cylinder narrowing from `bottomRadius` to `topRadius`.
    static MeshPtr Frustum(float bottomRadius, float topRadius, float height, int segments, bool alongX,
                           const std::string& name);
    static MeshPtr Sphere(float radius, int rings, int segments);
};
