#pragma once
#include <tuple>

#include "platform/Component.h"
#include "platform/Object.h"
#include "routing/RoutePoint.h"

class BezierSpline;
class MotocrossWaypointTracker;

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

    float length = 0;
    Ref<MotocrossWaypointTracker> tracker;
};
