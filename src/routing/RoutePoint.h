#pragma once
#include <tuple>

#include "platform/Mathf.h"
#include "platform/Reflection.h"

/// A place on a route and the unit direction the route runs there. Every query makes a fresh one.
struct RoutePoint {
    Vector3 position{0};
    Vector3 direction{0, 0, 1};

    RoutePoint() = default;
    RoutePoint(const Vector3& position_, const Vector3& direction_)
        : position(position_), direction(direction_) {}

    static constexpr auto fields() {
        return std::tuple{field("position", &RoutePoint::position),
                          field("direction", &RoutePoint::direction)};
    }
};
