/*
 * Pins down how a BezierSpline maps its parameter to points, how length, tangents and steps along
 * it come out, and what it does with too few points. Curves come mainly from two helpers: Polyline
 * gives straight segments whose answers can be worked out by hand, Circle a smooth loop shaped by
 * AutoConstructSpline. The end points are child objects of the spline, so tests move them or the
 * spline through their transforms and read the curve again. The last test builds its spline from
 * scene text instead.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/detail/SceneFileLoader.h"
#include "platform/spline/BezierPoint.h"
#include "platform/spline/BezierSpline.h"

namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

class BezierSplineTest : public ::testing::Test {
protected:
    Engine engine;

    /// A spline through `points` whose handles lie on the chords at one third, so every
    /// segment is a straight line travelled at constant speed.
    BezierSpline* Polyline(std::initializer_list<Vector3> points, bool loop) {
        BezierSpline* s = GameObject::Create("Spline")->AddComponent<BezierSpline>();
        s->loop = loop;
        for (const Vector3& p : points) s->AddEndPoint(p);
        int n = s->Count();
        for (int i = 0; i < n; ++i) {
            Vector3 p = s->GetEndPoint(i)->position();
            // Adding n before the remainder keeps the index from going negative at i = 0. On an
            // open spline the two outermost handles also get a neighbour this way, but they lie
            // outside its segments. A single point is its own neighbour, so its handles fall on
            // the point itself.
            Vector3 prev = s->GetEndPoint((i - 1 + n) % n)->position();
            Vector3 next = s->GetEndPoint((i + 1) % n)->position();
            s->GetBezierPoint(i)->SetPrecedingControlPointPosition(p + (prev - p) / 3.0f);
            s->GetBezierPoint(i)->SetFollowingControlPointPosition(p + (next - p) / 3.0f);
        }
        return s;
    }

    BezierSpline* Circle(float radius, int points) {
        BezierSpline* s = GameObject::Create("Circle")->AddComponent<BezierSpline>();
        s->loop = true;
        for (int i = 0; i < points; ++i) {
            // The first point lies on +z and the next ones turn toward +x, so t = 0 is (0, 0,
            // radius) and t = 0.25 is (radius, 0, 0).
            float a = 2 * Mathf::PI * float(i) / float(points);
            s->AddEndPoint(Vector3(radius * std::sin(a), 0, radius * std::cos(a)));
        }
        s->AutoConstructSpline();
        return s;
    }
};

TEST_F(BezierSplineTest, ParameterIsSharedEvenlyAmongSegmentsNotByLength) {
    // Segments of 10 m and 90 m: t = 0.5 is the middle end point, not the middle of the length.
    BezierSpline* s = Polyline({{0, 0, 0}, {10, 0, 0}, {100, 0, 0}}, false);
    EXPECT_EQ(s->SegmentCount(), 2);
    // Two segments take half of t each: t = 0.75 is halfway through the second, at 10 + 90 / 2 =
    // 55.
    struct Case {
        float t;
        Vector3 expected;
    } cases[] = {
        {0, {0, 0, 0}}, {0.25f, {5, 0, 0}}, {0.5f, {10, 0, 0}}, {0.75f, {55, 0, 0}}, {1, {100, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        ExpectNear(s->GetPoint(c.t), c.expected);
    }
}

TEST_F(BezierSplineTest, ClosedLoopHasOneSegmentPerEndPointAndWraps) {
    BezierSpline* s = Polyline({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, true);
    EXPECT_EQ(s->SegmentCount(), 4);
    ExpectNear(s->GetPoint(0.75f), {0, 0, 10});
    ExpectNear(s->GetPoint(0.875f), {0, 0, 5});  // the closing segment runs back to the first point
    // Whole laps, backward ones too, must lead to the same place. The tolerance is wider here
    // because adding laps to t costs float precision.
    for (float t : {0.1f, 0.3f, 0.6f, 0.95f}) {
        SCOPED_TRACE(t);
        for (float laps : {-3.0f, -1.0f, 1.0f, 2.0f, 7.0f})
            ExpectNear(s->GetPoint(t + laps), s->GetPoint(t), 1e-3f);
    }
    ExpectNear(s->GetPoint(1.0f), {0, 0, 0});
    // Wrapping a tiny negative t is an edge case: -1e-9 + 1 rounds to exactly 1 in float, which
    // must still give the start and not a segment past the last.
    ExpectNear(s->GetPoint(-1e-9f), {0, 0, 0});
}

TEST_F(BezierSplineTest, OpenSplineClampsToItsEndPoints) {
    BezierSpline* s = Polyline({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, false);
    for (float t : {-5.0f, -0.01f, 0.0f}) ExpectNear(s->GetPoint(t), {0, 0, 0});
    for (float t : {1.0f, 1.01f, 3.0f}) ExpectNear(s->GetPoint(t), {10, 0, 10});
}

TEST_F(BezierSplineTest, LengthIsTheSumOfFiftyChords) {
    // Corners at t = 1/3 and 2/3 fall between samples, so each is cut by one chord:
    // samples at t = 0.32 (9.6, 0, 0) and 0.34 (10, 0, 0.2), 0.66 (10, 0, 9.8) and 0.68 (10.4, 0, 10).
    BezierSpline* s = Polyline({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {20, 0, 10}}, false);
    // Fifty chords over 30 m take 0.6 m of path each. The chord across a corner has legs of 0.4
    // and 0.2 and measures about 0.447, so two corners bring the length down to about 29.694.
    float cut = std::sqrt(0.4f * 0.4f + 0.2f * 0.2f);
    EXPECT_NEAR(s->Length(), 30.0f - 2 * (0.6f - cut), 1e-3f);

    // A closed square: the corner at t = 0.5 is a sample, those at 0.25 and 0.75 are cut
    // (samples 0.4 m before and after each), and the chords close the loop.
    BezierSpline* square = Polyline({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, true);
    // Here a chord covers 0.8 m of path. Across a cut corner both legs are 0.4, giving about
    // 0.566, so the total is about 39.531.
    float squareCut = std::sqrt(2 * 0.4f * 0.4f);
    EXPECT_NEAR(square->Length(), 40.0f - 2 * (0.8f - squareCut), 1e-3f);
}

TEST_F(BezierSplineTest, ControlPointsMoveAndTurnWithTheirEndPoint) {
    BezierSpline* s = Polyline({{0, 0, 0}, {30, 0, 0}}, false);
    BezierPoint* p = s->GetBezierPoint(1);
    // With two end points the other one is both neighbours, so both handles of point 1 start at
    // (20, 0, 0), 10 m back from it.
    Vector3 before = p->precedingControlPointPosition(), after = p->followingControlPointPosition();
    Vector3 mid = s->GetPoint(0.5f);

    s->GetEndPoint(1)->SetPosition(Vector3(30, 5, 0));
    ExpectNear(p->precedingControlPointPosition(), before + Vector3(0, 5, 0));
    ExpectNear(p->followingControlPointPosition(), after + Vector3(0, 5, 0));

    s->GetEndPoint(1)->SetRotation(Quat::Euler(0, 90, 0));  // (-10, 0, 0) turns to (0, 0, 10)
    ExpectNear(p->precedingControlPointPosition(), Vector3(30, 5, 10));

    // Moving the spline object moves the whole curve.
    s->GetEndPoint(1)->SetRotation(Quat::Identity());
    // The lift and the turn are undone first, so that mid differs from the new point only by the
    // move of the spline object.
    s->GetEndPoint(1)->SetPosition(Vector3(30, 0, 0));
    s->transform()->SetPosition(Vector3(0, 0, 100));
    ExpectNear(s->GetPoint(0.5f), mid + Vector3(0, 0, 100));
}

TEST_F(BezierSplineTest, MirroredHandleSetsTheOppositeControlPoint) {
    BezierSpline* s = Polyline({{0, 0, 0}, {30, 0, 0}}, false);
    s->GetBezierPoint(0)->SetFollowingControlPointPosition(Vector3(4, 2, 0), true);
    // The opposite handle is the first one reflected through the end point; as that lies at the
    // origin, only the signs change.
    ExpectNear(s->GetBezierPoint(0)->precedingControlPointPosition(), Vector3(-4, -2, 0));
}

TEST_F(BezierSplineTest, MoveAlongReturnsPointsAboutTheRequestedDistanceApart) {
    struct Case {
        const char* name;
        float step;
        int accuracy;
        float tolerance;  // relative
    } cases[] = {{"small steps", 0.5f, 3, 0.02f},
                 {"car speed", 2.0f, 3, 0.03f},
                 {"accurate", 2.0f, 10, 0.01f},
                 {"backwards", -1.5f, 3, 0.02f}};
    BezierSpline* circle = Circle(40, 6);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // MoveAlongSpline advances t in place, and the point it returns must be the one at the new
        // t.
        float t = 0.1f;
        Vector3 previous = circle->GetPoint(t);
        for (int i = 0; i < 100; ++i) {
            Vector3 p = circle->MoveAlongSpline(t, c.step, c.accuracy);
            ExpectNear(p, circle->GetPoint(t));
            // The straight distance can stand for the distance travelled: on a 40 m radius a 2 m
            // arc is only about 0.0002 m longer than its chord.
            EXPECT_NEAR(Vec3::Distance(p, previous), std::abs(c.step), std::abs(c.step) * c.tolerance);
            previous = p;
        }
        // t is not wrapped on a loop. Backwards, 100 steps of 1.5 m cover 150 m of a 251 m lap and
        // take t from 0.1 to about -0.5; wrapped to 0.5 it would fail here.
        EXPECT_EQ(t > 0.1f, c.step > 0);
    }
}

TEST_F(BezierSplineTest, MoveAlongKeepsPaceOverSegmentsOfDifferentLength) {
    BezierSpline* s = Polyline({{0, 0, 0}, {5, 0, 0}, {100, 0, 0}}, false);
    float t = 0;
    // A metre is 0.1 of t in the 5 m segment but only about 0.005 in the 95 m one, so the step in
    // t has to change on the way for 50 steps to end at 50 m.
    for (int i = 0; i < 50; ++i) s->MoveAlongSpline(t, 1.0f);
    ExpectNear(s->GetPoint(t), {50, 0, 0}, 1e-2f);
    // The parameter is left free past the end so callers can see the end was reached.
    for (int i = 0; i < 60; ++i) s->MoveAlongSpline(t, 1.0f);
    EXPECT_GT(t, 1.0f);
    // GetPoint clamps on an open spline, so the position stays at the end although t has gone past
    // 1.
    ExpectNear(s->GetPoint(t), {100, 0, 0});
}

TEST_F(BezierSplineTest, TangentAndDirection) {
    BezierSpline* s = Polyline({{0, 0, 0}, {10, 0, 0}, {100, 0, 0}}, false);
    // 10 m in half of t: 20 m per unit of t; then 90 m in the other half.
    ExpectNear(s->GetTangent(0.25f), {20, 0, 0}, 1e-3f);
    ExpectNear(s->GetTangent(0.75f), {180, 0, 0}, 1e-3f);
    ExpectNear(s->GetDirection(0.75f), {1, 0, 0});

    BezierSpline* circle = Circle(40, 8);
    for (float t = 0; t < 1; t += 0.05f) {
        // The circle is centred on the origin, so a point on it also gives the radius there, and
        // the direction of travel must be at right angles to it.
        Vector3 radial = Vec3::Normalize(circle->GetPoint(t));
        EXPECT_NEAR(Vec3::Dot(circle->GetDirection(t), radial), 0, 0.02f);
        EXPECT_NEAR(Vec3::Magnitude(circle->GetDirection(t)), 1, 1e-4f);
    }
}

TEST_F(BezierSplineTest, DegenerateSplinesStayDefined) {
    BezierSpline* single = Polyline({{3, 1, 2}}, false);
    EXPECT_EQ(single->SegmentCount(), 0);
    ExpectNear(single->GetPoint(0.7f), {3, 1, 2});
    EXPECT_EQ(single->Length(), 0);
    // A lone point has no tangent to normalize, so a fixed forward direction is returned.
    ExpectNear(single->GetDirection(0.3f), Vec3::forward);

    BezierSpline* empty = GameObject::Create("Empty")->AddComponent<BezierSpline>();
    empty->transform()->SetPosition({1, 2, 3});
    ExpectNear(empty->GetPoint(0.5f), {1, 2, 3});
    EXPECT_EQ(empty->Length(), 0);
    float t = 0.2f;
    empty->MoveAlongSpline(t, 5);
    // With no segments there is nothing to move along, and the caller's t must come back
    // unchanged.
    EXPECT_EQ(t, 0.2f);

    // A child without control points acts as a sharp corner.
    BezierSpline* bare = GameObject::Create("Bare")->AddComponent<BezierSpline>();
    for (Vector3 p : {Vector3(0, 0, 0), Vector3(0, 0, 9)}) {
        // Without a BezierPoint the handles fall on the end points, so the middle is (0 + 0 + 3 *
        // 9 + 9) / 8 = 4.5 along z.
        GameObject* g = GameObject::Create("P");
        g->transform()->SetParent(bare->transform(), false);
        g->transform()->SetPosition(p);
    }
    ExpectNear(bare->GetPoint(0.5f), {0, 0, 4.5f});
}

TEST_F(BezierSplineTest, NearestPointAndAutoConstructionFollowTheEndPoints) {
    BezierSpline* circle = Circle(40, 12);
    for (int i = 0; i < circle->Count(); ++i)
        ExpectNear(circle->GetPoint(float(i) / 12), circle->GetEndPoint(i)->position());
    // An auto-built circle stays close to the true circle between its end points.
    for (float t = 0; t < 1; t += 0.01f) EXPECT_NEAR(Vec3::Magnitude(circle->GetPoint(t)), 40, 0.2f);

    float t = circle->FindNearestPoint(Vector3(0, 3, 55));
    // Where the loop closes, t = 0 and t = 1 are the same place; 0 is the answer expected.
    EXPECT_NEAR(t, 0, 1e-3f);
    ExpectNear(circle->GetPoint(circle->FindNearestPoint(Vector3(60, 0, 0))), {40, 0, 0}, 0.05f);
}

TEST_F(BezierSplineTest, LoadsFromAContentFile) {
    const char* text =
        R"({"objects": [{"name": "Way", "components": [{"type": "BezierSpline", "fields": {"loop": true}}],
        "children": [
          {"name": "A", "position": [0, 0, 0], "components": [{"type": "BezierPoint", "fields": {
              "precedingControlPointLocalPosition": [0, 0, -2], "followingControlPointLocalPosition": [0, 0, 2]}}]},
          {"name": "B", "position": [0, 0, 20], "components": [{"type": "BezierPoint"}]}]}]})";
    auto roots = SceneFileLoader::Build(&engine, text, "test.json");
    ASSERT_EQ(roots.size(), 1u);
    engine.Activate(roots[0]);
    BezierSpline* s = roots[0]->GetComponent<BezierSpline>();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->loop);
    EXPECT_EQ(s->Count(), 2);
    ExpectNear(s->GetBezierPoint(0)->followingControlPointPosition(), {0, 0, 2});
    // B gives no fields, so its default handle counts, 1 m back along z: 20 - 1 = 19.
    ExpectNear(s->GetBezierPoint(1)->precedingControlPointPosition(), {0, 0, 19});
}

}  // namespace
