#pragma once
#include "platform/physics/Collider.h"

class SphereCollider : public Collider {
public:
    Vector3 center{0};
    float radius = 0.5f;  // metres, times the largest axis of the object's scale

    ColliderShape Shape() const override;
    static constexpr auto fields() {
        return std::tuple_cat(Collider::fields(), std::tuple{field("center", &SphereCollider::center),
                                                             field("radius", &SphereCollider::radius)});
    }
};
