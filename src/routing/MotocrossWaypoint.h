#pragma once
#include <cstdint>
#include <tuple>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "routing/RoutePoint.h"

class BezierSpline;
class MotocrossWaypointTracker;

/// The control polygon of a route spline, read once so that queries touch no scene objects.
/// Route splines stay where they are during a race; a spline whose point count or loop flag
/// changes is read again.
struct RouteCurve {
    uint64_t id = 0;  // the spline read
    int points = -1;
    bool loop = false;
    std::vector<Vector3> controls;  // p0, p1, p2, p3 of every segment
    Vector3 origin{0};              // the spline's own position, for a spline without points

    bool Matches(const BezierSpline* s) const;
    void Read(const BezierSpline* s);
    /// The spline's point at normalised parameter t (wrapped for a loop, clamped otherwise).
    Vector3 Point(float t) const;
};

/// A bike's route: its own lead-in from the grid slot onto the circuit, then the circuit loop,
/// queried by distance travelled. The reference loop (`defaultWaypoint`) is what the race measures.
class MotocrossWaypoint : public Component {
public:
    Ref<BezierSpline> circuitWaypoint;  // raced after the lead-in
    Ref<BezierSpline> startWaypoint;    // the lead-in; a racing bike's own jittered copy once built
    Ref<BezierSpline> finalWaypoint;    // the current route
    Ref<BezierSpline> defaultWaypoint;  // the reference loop
    float offset = 0.5f;                // metres of sideways jitter on the lead-in copy's points
    bool isCreated = false;

    void Start() override;

    /// Hands a finished route over (a restarted bike), without making a lead-in.
    void Setup(BezierSpline* start, BezierSpline* race, BezierSpline* final);
    /// Switches the current route from the lead-in to the circuit.
    void MoveWay();

    RoutePoint GetRoutePoint(float dist) const;
    RoutePoint GetRoutePoint(float dist, Vector3& pos2) const;
    /// On the reference loop, but scaled by the current route's length.
    RoutePoint GetRealRoutePoint(float dist, Vector3& pos2) const;

    float Length() const { return length; }

    /// The point `dist` along `spline` (t = dist / length) and its direction toward a look-ahead
    /// point that is written to `lookAhead`.
    static RoutePoint PointAt(const BezierSpline* spline, float dist, float length, Vector3& lookAhead);

    static constexpr auto fields() {
        return std::tuple{field("circuitWaypoint", &MotocrossWaypoint::circuitWaypoint),
                          field("startWaypoint", &MotocrossWaypoint::startWaypoint),
                          field("finalWaypoint", &MotocrossWaypoint::finalWaypoint),
                          field("defaultWaypoint", &MotocrossWaypoint::defaultWaypoint),
                          field("offset", &MotocrossWaypoint::offset),
                          field("isCreated", &MotocrossWaypoint::isCreated)};
    }

private:
    BezierSpline* MakeOwnLeadIn() const;
    void SetLength(float newLength);

    const RouteCurve& CurveOf(const BezierSpline* spline, RouteCurve& cache) const;

    float length = 0;
    Ref<MotocrossWaypointTracker> tracker;
    mutable RouteCurve finalCurve, defaultCurve;
};
