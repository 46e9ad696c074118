/*
 * Stores a spline end point's two control points in the local space of its transform and converts
 * them to and from world space on each read and write.
 */
#include "platform/spline/BezierPoint.h"

#include "platform/Transform.h"
#include "platform/TypeRegistry.h"

namespace {
const bool registered = RegisterComponent<BezierPoint>("BezierPoint");
}

Vector3 BezierPoint::position() const { return transform()->position(); }

Vector3 BezierPoint::precedingControlPointPosition() const {
    return transform()->TransformPoint(precedingControlPointLocalPosition);
}

Vector3 BezierPoint::followingControlPointPosition() const {
    return transform()->TransformPoint(followingControlPointLocalPosition);
}

void BezierPoint::SetPrecedingControlPointPosition(const Vector3& world, bool mirror) {
    precedingControlPointLocalPosition = transform()->InverseTransformPoint(world);
    // Negating is enough because the end point is the local origin: (0, 0, -2) before gives (0, 0,
    // 2) after.
    if (mirror) followingControlPointLocalPosition = -precedingControlPointLocalPosition;
}

void BezierPoint::SetFollowingControlPointPosition(const Vector3& world, bool mirror) {
    followingControlPointLocalPosition = transform()->InverseTransformPoint(world);
    if (mirror) precedingControlPointLocalPosition = -followingControlPointLocalPosition;
}
