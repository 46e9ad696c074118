#pragma once
// Height grid for open ground: cheaper than a mesh for short downward rays (wheels).
// The grid starts at the object's origin and spans `size.x` by `size.z`; `heights` holds
// `columns` × `rows` samples in metres, row by row along +z, each row along +x.
#include "platform/physics/Collider.h"

class TerrainCollider : public Collider {
public:
    std::vector<float> heights;
    int columns = 0;
    int rows = 0;
    Vector3 size{100, 0, 100};

    /// Height of the grid at a world x, z (bilinear; 0 outside).
    float SampleHeight(const Vector3& worldPosition) const;
    ColliderShape Shape() const override;
    static constexpr auto fields() {
        return std::tuple_cat(Collider::fields(), std::tuple{field("heights", &TerrainCollider::heights),
                                                             field("columns", &TerrainCollider::columns),
                                                             field("rows", &TerrainCollider::rows),
                                                             field("size", &TerrainCollider::size)});
    }
};
