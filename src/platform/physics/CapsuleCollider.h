/*
 * Declares a capsule collider whose field table extends the base collider's with the values that
 * Shape reads.
 */
#pragma once
#include "platform/physics/Collider.h"

class CapsuleCollider : public Collider {
public:
    Vector3 center{0};
    float radius = 0.5f;
    // With the defaults, a height of 2 less two cap radii of 0.5 leaves a straight part 1 long.
    float height = 2;   // end to end, caps included
    int direction = 1;  // axis: 0 x, 1 y, 2 z

    ColliderShape Shape() const override;
    static constexpr auto fields() {
        return std::tuple_cat(
            Collider::fields(),
            std::tuple{field("center", &CapsuleCollider::center), field("radius", &CapsuleCollider::radius),
                       field("height", &CapsuleCollider::height),
                       field("direction", &CapsuleCollider::direction)});
    }
};
