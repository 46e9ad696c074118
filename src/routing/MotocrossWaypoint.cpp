/*
 * Turns a distance along a route spline into a position and a direction to follow. Start prepares
 * the route from the assigned splines, giving a racing bike its own jittered lead-in, unless Setup
 * has already supplied the splines. MoveWay later switches the active spline to the circuit. Each
 * of these steps passes the active length on to the tracker, so both measure the same route.
 */
#include "routing/MotocrossWaypoint.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Transform.h"
#include "platform/TypeRegistry.h"
#include "platform/spline/BezierSpline.h"
#include "routing/DontRemover.h"
#include "routing/MotocrossWaypointTracker.h"

namespace {
const bool registered = RegisterComponent<MotocrossWaypoint>("MotocrossWaypoint");

constexpr float kLookAheadDistance = 3;
constexpr float kFirstRetryStep = 0.05f;
constexpr float kRetryStep = 0.01f;
constexpr int kMaxRetries = 10;
constexpr float kSameSqrDistance = 1e-10f;
const Vector3 kFallbackLookAhead{0, 0, 5};

bool Coincide(const Vector3& a, const Vector3& b) { return Vec3::SqrMagnitude(a - b) < kSameSqrDistance; }
}  // namespace

void MotocrossWaypoint::Start() {
    tracker = GetComponent<MotocrossWaypointTracker>();
    // Setup sets isCreated too, so a route given before Start is not overwritten here.
    if (isCreated) return;
    if (tracker && tracker->isRacing && startWaypoint) startWaypoint = MakeOwnLeadIn();
    finalWaypoint = startWaypoint.get();
    circuitWaypoint = defaultWaypoint.get();
    if (!finalWaypoint || !defaultWaypoint)
        Log("MotocrossWaypoint on " + gameObject()->name + ": route splines missing");
    SetLength(finalWaypoint ? finalWaypoint->Length() : 0);
    if (length <= 0) Log("MotocrossWaypoint on " + gameObject()->name + ": route has no length");
    if (tracker) tracker->realTotalDistance = defaultWaypoint ? defaultWaypoint->Length() : 0;
    isCreated = true;
}

// Copies the lead-in under the bike's parent, so the shared spline stays unchanged. The first
// point goes 1 unit ahead of the bike, and the later ones shift by up to offset in x and z, except
// those marked DontRemover.
BezierSpline* MotocrossWaypoint::MakeOwnLeadIn() const {
    const GameObject* original = startWaypoint->gameObject();
    Transform* parent = transform()->parent();
    GameObject* copy =
        Instantiate(original, original->transform()->position(), original->transform()->rotation(), parent);
    Transform* points = copy->transform();
    if (points->childCount() > 0)
        points->GetChild(0)->SetPosition(transform()->position() + transform()->forward() * 1.0f);
    for (int i = 1; i < points->childCount(); ++i) {
        Transform* point = points->GetChild(i);
        if (point->gameObject()->GetComponent<DontRemover>()) continue;
        float dx = Random::Range(-offset, offset);
        float dz = Random::Range(-offset, offset);
        point->SetPosition(point->position() + Vector3(dx, 0, dz));
    }
    return copy->GetComponent<BezierSpline>();
}

void MotocrossWaypoint::SetLength(float newLength) {
    length = newLength;
    if (tracker) tracker->totalDistance = length;
}

void MotocrossWaypoint::Setup(BezierSpline* start, BezierSpline* race, BezierSpline* final) {
    startWaypoint = start;
    isCreated = true;
    circuitWaypoint = race;
    finalWaypoint = final;
    if (!tracker) tracker = GetComponent<MotocrossWaypointTracker>();
    // Without a final spline the previous length is kept.
    SetLength(final ? final->Length() : length);
}

void MotocrossWaypoint::MoveWay() {
    finalWaypoint = circuitWaypoint.get();
    SetLength(finalWaypoint ? finalWaypoint->Length() : length);
}

// Samples the spline at dist and again kLookAheadDistance further on, and takes the direction
// between the two. At dist 30 on a length of 120, t is 0.25 and the second sample is at 0.275. A
// missing spline or a zero length gives a fixed forward direction.
RoutePoint MotocrossWaypoint::PointAt(const BezierSpline* spline, float dist, float length,
                                      Vector3& lookAhead) {
    if (!spline || length <= 0) {
        lookAhead = kFallbackLookAhead;
        return RoutePoint(Vec3::zero, Vec3::forward);
    }
    float t = dist / length;
    Vector3 p = spline->GetPoint(t);
    Vector3 q = spline->GetPoint(t + kLookAheadDistance / length);
    // Coinciding samples give no direction, so the second one moves further ahead, from t + 0.05
    // up to t + 0.14.
    for (int retry = 0; retry < kMaxRetries && Coincide(p, q); ++retry)
        q = spline->GetPoint(t + kFirstRetryStep + kRetryStep * float(retry));
    // If all retries fail, a fixed offset keeps the vector to normalize from being zero.
    if (Coincide(p, q)) q = p + kFallbackLookAhead;
    lookAhead = q;
    return RoutePoint(p, Vec3::Normalize(q - p));
}

RoutePoint MotocrossWaypoint::GetRoutePoint(float dist) const {
    Vector3 ignored;
    return PointAt(finalWaypoint.get(), dist, length, ignored);
}

RoutePoint MotocrossWaypoint::GetRoutePoint(float dist, Vector3& pos2) const {
    return PointAt(finalWaypoint.get(), dist, length, pos2);
}

RoutePoint MotocrossWaypoint::GetRealRoutePoint(float dist, Vector3& pos2) const {
    return PointAt(defaultWaypoint.get(), dist, length, pos2);
}
