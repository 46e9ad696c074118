#pragma once
// A cubic Bezier spline made of scene objects: the spline object's ordered children are its end
// points (each with a BezierPoint holding its two control points). The normalised parameter t is
// shared out evenly among the segments, not by arc length: with n end points a closed loop has n
// segments and an open spline n - 1, and segment k covers t from k / segments to (k + 1) / segments.
// Closed loops wrap t into [0, 1); open splines clamp it to the end points.
#include <vector>

#include "platform/Component.h"
#include "platform/Mathf.h"

class BezierPoint;
class Transform;

class BezierSpline : public Component {
public:
    /// True for a closed loop: the last end point runs back into the first.
    bool loop = false;

    /// Number of end points (children).
    int Count() const;
    int SegmentCount() const;
    /// The i-th end point's transform, or null.
    Transform* GetEndPoint(int i) const;
    /// The i-th end point's control points, or null when that child has none.
    BezierPoint* GetBezierPoint(int i) const;

    Vector3 GetPoint(float t) const;
    /// Derivative of the point with respect to t (metres per unit of t).
    Vector3 GetTangent(float t) const;
    /// Unit tangent; world +z where the tangent vanishes.
    Vector3 GetDirection(float t) const;
    /// Sum of the straight distances between the points at t = 0, 0.02, ..., 1 (50 chords).
    float Length() const;
    /// Advances `normalizedT` so that the point moves by about `deltaMovement` metres (negative:
    /// backwards), in `accuracy` sub-steps, and returns the point there. `normalizedT` itself is
    /// neither wrapped nor clamped, so callers can see it pass an end.
    Vector3 MoveAlongSpline(float& normalizedT, float deltaMovement, int accuracy = 3) const;
    /// Parameter of the point of the spline nearest to `worldPosition`.
    float FindNearestPoint(const Vector3& worldPosition) const;

    /// Appends a new end point (a child with a BezierPoint) at a world position.
    BezierPoint* AddEndPoint(const Vector3& worldPosition);
    /// Sets every end point's control points so the spline runs smoothly through the end points
    /// (each handle a third of its neighbouring chord, along the chord through both neighbours).
    void AutoConstructSpline();

    static constexpr auto fields() { return std::tuple{field("loop", &BezierSpline::loop)}; }

private:
    struct Segment {
        Vector3 p0, p1, p2, p3;
        float u = 0;  // position within the segment, 0..1
    };
    /// The segment that holds t, or false when the spline has no end points.
    bool Locate(float t, Segment& s) const;
    float Wrap(float t) const;
    Vector3 ControlAfter(int i) const;
    Vector3 ControlBefore(int i) const;

    // Each end point's BezierPoint as last found, checked against the child it came from: route
    // queries read them many times a frame.
    struct FoundPoint {
        const Transform* end = nullptr;
        Ref<BezierPoint> point;
    };
    mutable std::vector<FoundPoint> found_;
};
