/*
 * Evaluates a chain of cubic curves whose end points are the children of the spline's transform,
 * read afresh on each query. Locate turns t into four world-space control points and a position u
 * within one segment; GetPoint and GetTangent feed these to the cubic formulas, and length,
 * movement and nearest-point search are built on those two. The BezierPoint lookups go through a
 * cache that const queries also write to.
 */
#include "platform/spline/BezierSpline.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/TypeRegistry.h"
#include "platform/spline/BezierPoint.h"

namespace {
const bool registered = RegisterComponent<BezierSpline>("BezierSpline");

constexpr int kLengthChords = 50;

Vector3 CubicPoint(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float u) {
    float v = 1 - u;
    return v * v * v * p0 + 3 * v * v * u * p1 + 3 * v * u * u * p2 + u * u * u * p3;
}

Vector3 CubicDerivative(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float u) {
    float v = 1 - u;
    return 3 * v * v * (p1 - p0) + 6 * v * u * (p2 - p1) + 3 * u * u * (p3 - p2);
}
}  // namespace

int BezierSpline::Count() const { return transform()->childCount(); }

// A single end point gives no segment when open, but one segment from the point back to itself
// when looped.
int BezierSpline::SegmentCount() const {
    int n = Count();
    if (n == 0) return 0;
    return loop ? n : n - 1;
}

Transform* BezierSpline::GetEndPoint(int i) const { return transform()->GetChild(i); }

BezierPoint* BezierSpline::GetBezierPoint(int i) const {
    Transform* t = GetEndPoint(i);
    if (!t) return nullptr;
    if (size_t(i) >= found_.size()) found_.resize(size_t(i) + 1);
    FoundPoint& f = found_[size_t(i)];
    // An entry counts only while the same child sits at this index and its point still resolves,
    // so reordered or replaced children are looked up again. A child without a BezierPoint is
    // searched on every call.
    if (f.end == t)
        if (BezierPoint* p = f.point.get()) return p;
    BezierPoint* p = t->gameObject()->GetComponent<BezierPoint>();
    f = {t, Ref<BezierPoint>(p)};
    return p;
}

Vector3 BezierSpline::ControlAfter(int i) const {
    if (BezierPoint* p = GetBezierPoint(i)) return p->followingControlPointPosition();
    // Without a BezierPoint the handle collapses onto the end point.
    return GetEndPoint(i)->position();
}

Vector3 BezierSpline::ControlBefore(int i) const {
    if (BezierPoint* p = GetBezierPoint(i)) return p->precedingControlPointPosition();
    return GetEndPoint(i)->position();
}

float BezierSpline::Wrap(float t) const {
    if (!loop) return Mathf::Clamp01(t);
    // Floor also brings negatives into range: -0.25 becomes 0.75.
    t -= std::floor(t);
    return t >= 1.0f ? 0.0f : t;  // a tiny negative t can round up to exactly 1
}

bool BezierSpline::Locate(float t, Segment& s) const {
    int n = Count();
    if (n == 0) return false;
    int segments = SegmentCount();
    if (segments == 0) {
        s.p0 = s.p1 = s.p2 = s.p3 = GetEndPoint(0)->position();
        return true;
    }
    float scaled = Wrap(t) * float(segments);
    // With 3 segments, t = 0.5 scales to 1.5: segment 1, u = 0.5. At t = 1 on an open spline the
    // cap picks segment 2 with u = 1 instead of a segment past the end.
    int k = std::min(int(std::floor(scaled)), segments - 1);
    s.u = scaled - float(k);
    int next = (k + 1) % n;
    s.p0 = GetEndPoint(k)->position();
    s.p1 = ControlAfter(k);
    s.p2 = ControlBefore(next);
    s.p3 = GetEndPoint(next)->position();
    return true;
}

Vector3 BezierSpline::GetPoint(float t) const {
    Segment s;
    if (!Locate(t, s)) return transform()->position();
    return CubicPoint(s.p0, s.p1, s.p2, s.p3, s.u);
}

Vector3 BezierSpline::GetTangent(float t) const {
    Segment s;
    if (!Locate(t, s)) return Vec3::zero;
    // Chain rule: u runs through a whole segment while t covers only 1 / segments, so the
    // derivative by u is scaled up by the segment count.
    return CubicDerivative(s.p0, s.p1, s.p2, s.p3, s.u) * float(SegmentCount());
}

Vector3 BezierSpline::GetDirection(float t) const {
    Vector3 d = Vec3::Normalize(GetTangent(t));
    return Vec3::SqrMagnitude(d) > 0 ? d : Vec3::forward;
}

float BezierSpline::Length() const {
    float length = 0;
    Vector3 previous = GetPoint(0);
    for (int i = 1; i <= kLengthChords; ++i) {
        Vector3 p = GetPoint(float(i) / float(kLengthChords));
        length += Vec3::Distance(previous, p);
        previous = p;
    }
    return length;
}

Vector3 BezierSpline::MoveAlongSpline(float& normalizedT, float deltaMovement, int accuracy) const {
    accuracy = std::max(accuracy, 1);
    float step = deltaMovement / float(accuracy);
    for (int i = 0; i < accuracy; ++i) {
        float speed = Vec3::Magnitude(GetTangent(normalizedT));
        if (speed < 1e-6f) break;  // a degenerate stretch: no way to tell how far one unit of t goes
        // Speed is metres per unit of t, so 1 metre at speed 20 adds 0.05. It is read again in
        // each sub-step because it varies along the curve.
        normalizedT += step / speed;
    }
    return GetPoint(normalizedT);
}

float BezierSpline::FindNearestPoint(const Vector3& worldPosition) const {
    // At least one, so that an empty or single-point spline does not divide by zero below.
    int segments = std::max(SegmentCount(), 1);
    int samples = segments * 16;
    float bestT = 0, bestD = Mathf::Infinity;
    for (int i = 0; i <= samples; ++i) {
        float t = float(i) / float(samples);
        float d = Vec3::SqrMagnitude(GetPoint(t) - worldPosition);
        if (d < bestD) bestD = d, bestT = t;
    }
    // Refine inside the bracket around the best sample by repeated halving.
    float half = 1.0f / float(samples);
    // Both candidates are taken around the best t from the start of the pass. The steps add up to
    // less than one sample spacing, so the search stays near the coarse winner and cannot jump to
    // another stretch.
    for (int iter = 0; iter < 24; ++iter) {
        half *= 0.5f;
        for (float candidate : {bestT - half, bestT + half}) {
            // On a loop, candidates past either end are valid because GetPoint wraps them; the
            // final Wrap brings the result back into range.
            if (!loop && (candidate < 0 || candidate > 1)) continue;
            float d = Vec3::SqrMagnitude(GetPoint(candidate) - worldPosition);
            if (d < bestD) bestD = d, bestT = candidate;
        }
    }
    return Wrap(bestT);
}

BezierPoint* BezierSpline::AddEndPoint(const Vector3& worldPosition) {
    GameObject* go = GameObject::Create("Point" + std::to_string(Count()));
    if (!go) return nullptr;
    go->transform()->SetParent(transform(), false);
    // Set after parenting, so the world position holds under the spline's own transform.
    go->transform()->SetPosition(worldPosition);
    return go->AddComponent<BezierPoint>();
}

void BezierSpline::AutoConstructSpline() {
    int n = Count();
    for (int i = 0; i < n; ++i) {
        BezierPoint* bp = GetBezierPoint(i);
        if (!bp) continue;
        Vector3 p = GetEndPoint(i)->position();
        bool hasPrev = loop || i > 0, hasNext = loop || i < n - 1;
        // Adding n keeps the index from going negative: for i = 0 of 4 it gives 3.
        Vector3 prev = hasPrev ? GetEndPoint((i - 1 + n) % n)->position() : p;
        Vector3 next = hasNext ? GetEndPoint((i + 1) % n)->position() : p;
        Vector3 dir = Vec3::Normalize(next - prev);
        // The neighbours can coincide, as in a loop of two points, which leaves no chord to
        // follow; the point's own forward axis is used instead.
        if (n == 1 || Vec3::SqrMagnitude(dir) == 0) dir = GetEndPoint(i)->forward();
        float before = Vec3::Distance(p, prev) / 3.0f, after = Vec3::Distance(p, next) / 3.0f;
        // Open ends keep a handle as long as the one chord they have.
        if (!hasPrev) before = after;
        if (!hasNext) after = before;
        bp->SetPrecedingControlPointPosition(p - dir * before);
        bp->SetFollowingControlPointPosition(p + dir * after);
    }
}
