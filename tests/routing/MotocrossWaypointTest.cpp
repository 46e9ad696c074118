/*
 * Checks how a bike gets its route and how distances along it become points and directions. A
 * route starts on a lead-in spline and moves to the circuit with MoveWay, and the tracker is told
 * the new length each time. A racing bike drives its own altered copy of the lead-in, while other
 * bikes use the one in the scene. Queries return a point and a second one further ahead, and the
 * direction runs from the first to the second.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/spline/BezierPoint.h"
#include "platform/spline/BezierSpline.h"
#include "routing/DontRemover.h"
#include "routing/MotocrossWaypoint.h"
#include "routing/MotocrossWaypointTracker.h"

namespace {
BezierSpline* MakeSpline(const std::string& name, std::initializer_list<Vector3> points, bool loop) {
    auto* spline = GameObject::Create(name)->AddComponent<BezierSpline>();
    spline->loop = loop;
    for (const Vector3& p : points) spline->AddEndPoint(p);
    // Comes after all points are added, because the shape of the curve at a point depends on its
    // neighbours.
    spline->AutoConstructSpline();
    return spline;
}

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

struct Route : ::testing::Test {
    Engine engine;
    // The lead-in ends at the origin, where the circuit begins.
    BezierSpline* loop = MakeSpline("Loop", {{0, 0, 0}, {100, 0, 0}, {100, 0, 100}, {0, 0, 100}}, true);
    BezierSpline* leadIn = MakeSpline("LeadIn", {{-20, 0, -20}, {-10, 0, -10}, {0, 0, 0}}, false);
    GameObject* bike = GameObject::Create("Bike");
    MotocrossWaypointTracker* tracker = bike->AddComponent<MotocrossWaypointTracker>();
    MotocrossWaypoint* route = bike->AddComponent<MotocrossWaypoint>();

    // The route is built during its first frame, so the splines and isRacing must be set before
    // it. It reads leadIn at the time of the call, which lets a test put in another spline first.
    void Build(bool racing) {
        tracker->isRacing = racing;
        route->startWaypoint = leadIn;
        route->circuitWaypoint = loop;
        route->defaultWaypoint = loop;
        engine.Frame(0.02f);
    }
};
}  // namespace

TEST_F(Route, BuildsOnFirstRunAndSwitchesToTheCircuit) {
    Build(false);
    EXPECT_TRUE(route->isCreated);
    EXPECT_EQ(route->finalWaypoint.get(), leadIn);  // not racing: the scene's own lead-in
    EXPECT_EQ(route->circuitWaypoint.get(), loop);
    EXPECT_FLOAT_EQ(route->Length(), leadIn->Length());
    // totalDistance follows the spline in use and changes with MoveWay, while realTotalDistance is
    // the length of the circuit from the start.
    EXPECT_FLOAT_EQ(tracker->totalDistance, leadIn->Length());
    EXPECT_FLOAT_EQ(tracker->realTotalDistance, loop->Length());
    route->MoveWay();
    EXPECT_EQ(route->finalWaypoint.get(), loop);
    EXPECT_FLOAT_EQ(tracker->totalDistance, loop->Length());
}

TEST_F(Route, QueriesWrapOnTheLoop) {
    Build(false);
    route->MoveWay();
    float length = route->Length();
    for (float dist : {0.0f, 37.5f, 250.0f}) {
        Vector3 a2, b2, c2;
        RoutePoint a = route->GetRoutePoint(dist, a2);
        // Whole laps added or taken away must not change the point, so distances above the length
        // and below zero are both valid on a loop.
        RoutePoint b = route->GetRoutePoint(dist + 3 * length, b2);
        RoutePoint c = route->GetRoutePoint(dist - length, c2);
        ExpectNear(a.position, b.position, 0.05f);
        ExpectNear(a.position, c.position, 0.05f);
        ExpectNear(a2, b2, 0.05f);
        EXPECT_NEAR(Vec3::Magnitude(a.direction), 1, 1e-5f);
        ExpectNear(a.direction, Vec3::Normalize(a2 - a.position));
    }
    // The point is t = dist / length and the look-ahead 3 units further in the same measure.
    Vector3 pos2;
    RoutePoint p = route->GetRoutePoint(0.3f * length, pos2);
    ExpectNear(p.position, loop->GetPoint(0.3f));
    ExpectNear(pos2, loop->GetPoint(0.3f + 3 / length));
}

TEST_F(Route, OpenEndFallsBackToWorldForward) {
    Build(false);
    for (float beyond : {1.0f, 1.5f}) {
        Vector3 pos2;
        // At the end and beyond it both points stop at the last end point, which leaves no
        // direction between them. The answer is then world forward, with the second point 5 units
        // ahead.
        RoutePoint p = route->GetRoutePoint(route->Length() * beyond, pos2);
        ExpectNear(p.position, {0, 0, 0});
        ExpectNear(p.direction, {0, 0, 1});
        ExpectNear(pos2, {0, 0, 5});
    }
}

TEST(RouteQuery, RetriesFurtherInTWhereTheSplineStands) {
    Engine engine;
    // A zero-length first segment (t 0..0.5) followed by a straight 100 m one.
    auto* spline = GameObject::Create("Spline")->AddComponent<BezierSpline>();
    BezierPoint* a = spline->AddEndPoint({0, 0, 0});
    BezierPoint* b = spline->AddEndPoint({0, 0, 0});
    BezierPoint* c = spline->AddEndPoint({100, 0, 0});
    // Control points on top of the end points keep the first segment in one place. Those at a
    // third of the way make the second one run at an even pace, so t = 0.51 is x = 2.
    a->followingControlPointLocalPosition = Vec3::zero;
    b->precedingControlPointLocalPosition = Vec3::zero;
    b->followingControlPointLocalPosition = {100.0f / 3, 0, 0};
    c->precedingControlPointLocalPosition = {-100.0f / 3, 0, 0};
    float length = spline->Length();
    ASSERT_NEAR(length, 100, 0.5f);

    struct Case {
        float t, retryT;  // the retry that first leaves the standing segment
    } cases[] = {{0.46f, 0.51f}, {0.437f, 0.507f}, {0.418f, 0.508f}};
    // For t = 0.46 the usual look-ahead of 3 units ends at 0.49, still inside the standing half,
    // and the first retry to get out is at 0.51. The position itself must not move with the
    // retries.
    for (const Case& k : cases) {
        Vector3 pos2;
        RoutePoint p = MotocrossWaypoint::PointAt(spline, k.t * length, length, pos2);
        ExpectNear(p.position, {0, 0, 0});
        ExpectNear(pos2, spline->GetPoint(k.retryT), 1e-4f);
        ExpectNear(p.direction, {1, 0, 0});
    }
    // Standing for more than the ten retries: world forward.
    Vector3 pos2;
    RoutePoint p = MotocrossWaypoint::PointAt(spline, 0.1f * length, length, pos2);
    ExpectNear(p.direction, {0, 0, 1});
    ExpectNear(pos2, {0, 0, 5});
}

TEST_F(Route, RacingBikeGetsItsOwnJitteredLeadIn) {
    GameObject* fixed = leadIn->GetEndPoint(2)->gameObject();
    // Marks the last point so that it is not jittered and the lead-in still meets the circuit.
    fixed->AddComponent<DontRemover>();
    bike->transform()->SetPositionAndRotation({10, 2, 5}, Quat::Euler(0, 90, 0));  // facing +x
    Random::InitState(3);
    Build(true);
    BezierSpline* own = route->startWaypoint.get();
    ASSERT_NE(own, leadIn);
    EXPECT_EQ(route->finalWaypoint.get(), own);
    ASSERT_EQ(own->Count(), 3);
    // The first point is moved to one unit in front of the bike, which faces +x: 10 + 1 = 11, at
    // the bike's own height.
    ExpectNear(own->GetEndPoint(0)->position(), {11, 2, 5});
    ExpectNear(own->GetEndPoint(2)->position(), leadIn->GetEndPoint(2)->position(), 1e-5f);
    Vector3 jittered = own->GetEndPoint(1)->position(), original = leadIn->GetEndPoint(1)->position();
    // The middle point may shift by up to half a unit in x and z, but never in height.
    EXPECT_LE(std::abs(jittered.x - original.x), 0.5f);
    EXPECT_LE(std::abs(jittered.z - original.z), 0.5f);
    EXPECT_EQ(jittered.y, original.y);
    EXPECT_NE(jittered, original);
    // The scene's lead-in is untouched.
    ExpectNear(leadIn->GetEndPoint(0)->position(), {-20, 0, -20});
}

TEST_F(Route, EveryBikeJittersDifferentlyButKeepsMarkedPoints) {
    leadIn->GetEndPoint(2)->gameObject()->AddComponent<DontRemover>();
    auto* second = GameObject::Create("Bike2");
    auto* secondTracker = second->AddComponent<MotocrossWaypointTracker>();
    auto* secondRoute = second->AddComponent<MotocrossWaypoint>();
    secondTracker->isRacing = true;
    // Both bikes start from the same scene spline, and the one frame in Build sets up both routes.
    // Equal results would mean they share a copy or a jitter.
    secondRoute->startWaypoint = leadIn;
    secondRoute->defaultWaypoint = loop;
    Build(true);
    BezierSpline* a = route->startWaypoint.get();
    BezierSpline* b = secondRoute->startWaypoint.get();
    ASSERT_NE(a, b);
    EXPECT_NE(a->GetEndPoint(1)->position(), b->GetEndPoint(1)->position());
    EXPECT_EQ(a->GetEndPoint(2)->position(), b->GetEndPoint(2)->position());
}

TEST_F(Route, SingleEndPointLeadInIsOnlyMovedToTheBike) {
    BezierSpline* single = MakeSpline("Single", {{5, 0, 5}}, false);
    leadIn = single;
    Build(true);
    BezierSpline* own = route->startWaypoint.get();
    ASSERT_EQ(own->Count(), 1);
    // The bike stands at the origin facing +z. The only point is also the first one, so it goes in
    // front of the bike and none is left to jitter.
    ExpectNear(own->GetEndPoint(0)->position(), {0, 0, 1});
}

TEST_F(Route, SetupHandsOverAFinishedRoute) {
    Build(false);
    float before = route->Length();
    // Without a third spline the route stays on the lead-in; with one, that spline becomes the
    // current route at once. The tracker gets the new length in the same call, with no frame in
    // between.
    route->Setup(leadIn, loop, nullptr);
    EXPECT_TRUE(route->isCreated);
    EXPECT_FLOAT_EQ(route->Length(), before);
    EXPECT_FLOAT_EQ(tracker->totalDistance, before);
    route->Setup(leadIn, loop, loop);
    EXPECT_FLOAT_EQ(route->Length(), loop->Length());
    EXPECT_FLOAT_EQ(tracker->totalDistance, loop->Length());
}

TEST_F(Route, RealQueriesUseTheReferenceLoopScaledByTheCurrentLength) {
    Build(false);
    Vector3 pos2;
    // The distance is divided by the length of the lead-in, about 28, and the share is then used
    // on the circuit. Some 14 units therefore mean halfway round the loop, not 14 units along it.
    RoutePoint real = route->GetRealRoutePoint(0.5f * route->Length(), pos2);
    ExpectNear(real.position, loop->GetPoint(0.5f));
}

TEST_F(Route, QueriesFollowASplineWhosePointsChange) {
    Build(false);
    route->MoveWay();
    float length = route->Length();
    Vector3 pos2;
    // Asks once before the change, so that a result kept from the old shape would be noticed
    // below.
    route->GetRoutePoint(0.25f * length, pos2);
    loop->AddEndPoint({-50, 0, 50});
    loop->AutoConstructSpline();
    // The distance is still divided by the length taken before the new point was added, so this is
    // t = 0.25 on the new curve.
    RoutePoint p = route->GetRoutePoint(0.25f * length, pos2);
    ExpectNear(p.position, loop->GetPoint(0.25f));
}
