#pragma once
// Base of every collider. A collider belongs to the nearest enabled Rigidbody on its object or
// above it (all of them move as one body); without one it is static. A trigger reports overlaps
// (OnTriggerEnter/Stay/Exit) and never pushes. The object's layer decides what it touches and
// which ray casts see it. Shape fields are read when the collider is enabled; call Refresh()
// after changing them on an enabled collider (isTrigger is followed every step).
#include <memory>
#include <tuple>
#include <vector>

#include "platform/Component.h"
#include "platform/render/Mesh.h"

class Rigidbody;
struct ColliderSlot;

/// Geometry of a collider in its object's local space, read by the physics world.
struct ColliderShape {
    enum class Kind { None, Box, Sphere, Capsule, Mesh, ConvexMesh, Heightfield };
    Kind kind = Kind::None;
    Vector3 center{0};
    Vector3 size{1};                              // box: full extents
    float radius = 0.5f;                          // sphere, capsule
    float height = 2;                             // capsule: end to end, caps included
    int direction = 1;                            // capsule axis: 0 x, 1 y, 2 z
    MeshPtr mesh;                                 // mesh kinds
    const std::vector<float>* heights = nullptr;  // heightfield, row-major, z rows of x columns
    int columns = 0, rows = 0;
    Vector3 extent{0};  // heightfield: x and z size of the grid (y unused)
};

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool isTrigger = false;
    float friction = 0.6f;  // Coulomb coefficient against other colliders
    float bounciness = 0;   // restitution, 0..1

    /// The rigid body this collider moves with, or null for a static collider.
    Rigidbody* attachedRigidbody() const;
    /// World-space bounding box (empty when the collider is not in the simulation).
    Bounds bounds() const;
    /// Rebuilds the collider's shape from its fields.
    void Refresh();
    /// Geometry for the physics world; colliders without geometry (wheels) return Kind::None.
    virtual ColliderShape Shape() const { return {}; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static constexpr auto fields() {
        return std::tuple{field("isTrigger", &Collider::isTrigger), field("friction", &Collider::friction),
                          field("bounciness", &Collider::bounciness)};
    }

private:
    friend class PhysicsWorld;
    friend struct PhysicsWorldImpl;
    ColliderSlot* slot_ = nullptr;  // owned by the physics world while registered
};
