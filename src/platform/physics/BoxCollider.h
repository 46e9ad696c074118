#pragma once
#include "platform/physics/Collider.h"

class BoxCollider : public Collider {
public:
    Vector3 center{0};  // local offset of the box centre
    Vector3 size{1};    // local full extents (metres before the object's scale)

    ColliderShape Shape() const override;
    static constexpr auto fields() {
        return std::tuple_cat(Collider::fields(), std::tuple{field("center", &BoxCollider::center),
                                                             field("size", &BoxCollider::size)});
    }
};
