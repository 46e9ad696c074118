#pragma once
#include "platform/Component.h"
#include "platform/Mathf.h"

/// An end point of a BezierSpline (a child object of the spline). Its two control points are kept
/// in the end point's own space, so they move and turn with it.
class BezierPoint : public Component {
public:
    /// Control point before the end point, relative to it in its local space (metres).
    Vector3 precedingControlPointLocalPosition{0, 0, -1};
    /// Control point after the end point, relative to it in its local space (metres).
    Vector3 followingControlPointLocalPosition{0, 0, 1};

    Vector3 position() const;
    Vector3 precedingControlPointPosition() const;
    Vector3 followingControlPointPosition() const;
    /// World positions; `mirror` also sets the opposite control point to the reflection.
    void SetPrecedingControlPointPosition(const Vector3& world, bool mirror = false);
    void SetFollowingControlPointPosition(const Vector3& world, bool mirror = false);

    static constexpr auto fields() {
        return std::tuple{
            field("precedingControlPointLocalPosition", &BezierPoint::precedingControlPointLocalPosition),
            field("followingControlPointLocalPosition", &BezierPoint::followingControlPointLocalPosition)};
    }
};
