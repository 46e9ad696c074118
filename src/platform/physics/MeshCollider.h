#pragma once
// Triangle mesh for roads, ramps and static scenery (its internal edges are smoothed so wheels
// and bodies slide over triangle seams), or its convex hull with `convex` for moving bodies.
#include "platform/physics/Collider.h"

class MeshCollider : public Collider {
public:
    /// The geometry; when null, the MeshFilter on the same object supplies it.
    MeshPtr sharedMesh;
    bool convex = false;

    ColliderShape Shape() const override;
    static constexpr auto fields() {
        return std::tuple_cat(Collider::fields(), std::tuple{field("sharedMesh", &MeshCollider::sharedMesh),
                                                             field("convex", &MeshCollider::convex)});
    }
};
