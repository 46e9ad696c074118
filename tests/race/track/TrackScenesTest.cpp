/*
 * Loads each track scene and checks the objects built in it: the two routes, the road beneath
 * them, grid slots, put-back points, tagged objects, fences and props. SetUp loads the scene and
 * keeps the builder with its circuit and lead-in, which the tests hold against the figures in the
 * builder's layout. Most physical checks are rays cast downwards, with layer masks telling road,
 * terrain and walls apart.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "helpers/TestWorld.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshFilter.h"
#include "platform/spline/BezierPoint.h"
#include "platform/spline/BezierSpline.h"
#include "race/track/TrackBuilder.h"
#include "race/track/TrackLayout.h"
#include "routing/DontRemover.h"
#include "state/GameLayers.h"
#include "state/TrackProperties.h"

namespace {

// Lets a ray see the road layer only and pass through terrain, props and walls.
constexpr uint32_t kGroundMask = 1u << Layers::Ground;

class TrackSceneTest : public WorldTest, public ::testing::WithParamInterface<const char*> {
protected:
    // A failed assertion here keeps the test body from running, so the tests use these pointers
    // without checking them again.
    void SetUp() override {
        ASSERT_TRUE(SceneManager::LoadSceneNow(GetParam()));
        builder = FindObjectOfType<TrackBuilder>();
        ASSERT_NE(builder, nullptr);
        ASSERT_NE(builder->layout(), nullptr);
        circuit = builder->finalWaypoint.get();
        leadIn = builder->startWaypoint.get();
        ASSERT_NE(circuit, nullptr);
        ASSERT_NE(leadIn, nullptr);
    }
    void TearDown() override { SceneManager::ResetRegistry(); }

    /// Points every metre of a spline, measured by its own 50-chord length as the route does.
    static std::vector<Vector3> EveryMetre(const BezierSpline* s) {
        std::vector<Vector3> out;
        float length = s->Length();
        // GetPoint takes a fraction from 0 to 1, so the points are a metre apart on average, not
        // exactly. A remainder shorter than a metre at the end gets no point.
        for (float d = 0; d <= length; d += 1) out.push_back(s->GetPoint(d / length));
        return out;
    }

    TrackBuilder* builder = nullptr;
    BezierSpline* circuit = nullptr;
    BezierSpline* leadIn = nullptr;
};

// The closing check samples at 0.9999 of the lap. On laps of 1000 to 2500 m that is roughly 0.1 to
// 0.25 m before the end, inside the 0.5 m allowed.
TEST_P(TrackSceneTest, CircuitIsAClosedLoopAndTheLeadInIsOpen) {
    EXPECT_TRUE(circuit->loop);
    EXPECT_FALSE(leadIn->loop);
    EXPECT_GE(circuit->Count(), 12);
    // The loop really closes: its end runs back into its start without a jump.
    EXPECT_LT(Vec3::Distance(circuit->GetPoint(0.9999f), circuit->GetPoint(0)), 0.5f);
    const TrackStats& stats = builder->layout()->stats;
    EXPECT_GE(stats.lapLength, 1000);
    EXPECT_LE(stats.lapLength, 2500);
    // The route measures itself with 50 chords, which cut the tight turns a little.
    EXPECT_NEAR(circuit->Length(), stats.lapLength, stats.lapLength * 0.03f);
    // Chords are shorter than the curve they span, so the measured length must fall below the lap
    // length, by no more than 3 percent: 1455 to 1500 m for a lap of 1500 m.
    EXPECT_LT(circuit->Length(), stats.lapLength);
}

TEST_P(TrackSceneTest, RaysDownEveryMetreAlongBothRoutesHitTheGround) {
    for (const BezierSpline* route : {circuit, leadIn}) {
        SCOPED_TRACE(route->gameObject()->name);
        int misses = 0;
        std::vector<Vector3> points = EveryMetre(route);
        for (size_t i = 0; i < points.size(); ++i) {
            RaycastHit hit;
            // Starts 6 m above the route and reaches 34 m below it.
            bool found = Physics::Raycast(points[i] + Vec3::up * 6.0f, Vec3::down, hit, 40, kGroundMask);
            if (!found || hit.collider->gameObject()->layer != Layers::Ground) {
                // Every miss is counted, but only the first five are printed.
                if (++misses <= 5)
                    ADD_FAILURE() << "no ground under metre " << i << " at " << points[i].x << ", "
                                  << points[i].z;
            }
        }
        EXPECT_EQ(misses, 0);
        // Guards against a route so short that hardly any rays were cast.
        EXPECT_GT(points.size(), 50u);
    }
}

TEST_P(TrackSceneTest, LeadInEndsOnTheCircuitAtPointsThatKeepTheirPlace) {
    int last = leadIn->Count() - 1;
    Vector3 end = leadIn->GetEndPoint(last)->position();
    EXPECT_LT(Vec3::Distance(circuit->GetPoint(circuit->FindNearestPoint(end)), end), 0.05f);
    // The lap starts where the lead-in ends, so progress on the circuit begins there.
    EXPECT_LT(Vec3::Distance(circuit->GetPoint(0), end), 0.01f);
    int marked = 0;
    for (int i = 0; i <= last; ++i) {
        Transform* p = leadIn->GetEndPoint(i);
        // DontRemover marks the points that must already lie on the circuit, within 5 cm.
        if (!p->gameObject()->GetComponent<DontRemover>()) continue;
        ++marked;
        EXPECT_LT(Vec3::Distance(circuit->GetPoint(circuit->FindNearestPoint(p->position())), p->position()),
                  0.05f)
            << "marked point " << i;
    }
    // The last point has to be marked and the first, at the grid, must not be. Two or more marks
    // mean that at least one point before the end lies on the circuit too.
    EXPECT_NE(leadIn->GetEndPoint(last)->gameObject()->GetComponent<DontRemover>(), nullptr);
    EXPECT_GE(marked, 2);
    EXPECT_EQ(leadIn->GetEndPoint(0)->gameObject()->GetComponent<DontRemover>(), nullptr);
}

TEST_P(TrackSceneTest, GridSlotsStandOnTheRoadFacingAlongTheLeadIn) {
    ASSERT_GE(builder->allPositions.size(), 8u);
    Vector3 along = leadIn->GetDirection(0);
    for (size_t i = 0; i < builder->allPositions.size(); ++i) {
        SCOPED_TRACE(i);
        Transform* slot = builder->allPositions[i].get();
        ASSERT_NE(slot, nullptr);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(slot->position() + Vec3::up * 2.0f, Vec3::down, hit, 5, kGroundMask));
        // The ray starts 2 m above the slot, and the slot itself floats kSlotLift above the road,
        // hence the sum.
        EXPECT_NEAR(hit.distance, 2.0f + TrackLayout::kSlotLift, 0.02f);
        // A dot product of 0.99 allows about 8 degrees of deviation.
        EXPECT_GT(Vec3::Dot(slot->forward(), along), 0.99f);
        // Looks only at earlier slots, so each pair is compared once.
        for (size_t j = 0; j < i; ++j)
            EXPECT_GT(Vec3::Distance(slot->position(), builder->allPositions[j]->position()), 2.0f);
    }
}

TEST_P(TrackSceneTest, PutBackPointsStandOnTheRoadAroundTheLap) {
    const TrackLayout& layout = *builder->layout();
    // One point for each full 100 m at least; the cast rounds down, so 1250 m ask for 12.
    EXPECT_GE(builder->spawnPositions.size(), size_t(layout.stats.lapLength / 100));
    for (const auto& p : builder->spawnPositions) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(p->position() + Vec3::up * 2.0f, Vec3::down, hit, 5, kGroundMask));
        EXPECT_NEAR(hit.distance, 2.0f + TrackLayout::kSlotLift, 0.05f);
    }
}

TEST_P(TrackSceneTest, GroundBesideTheRoadIsNotTheRoadLayer) {
    const TrackLayout& layout = *builder->layout();
    int checked = 0;
    for (size_t i = 0; i < layout.circuitRows.size(); i += 10) {
        const RoadRow& row = layout.circuitRows[i];
        for (float side : {-1.0f, 1.0f}) {
            // 3 m outwards from the edge of the road.
            Vector3 p = row.SurfaceAt(side * row.halfWidth) + row.right * (side * 3.0f);
            // Another stretch of road may run close by.
            if (layout.EdgeDistance(p.x, p.z) < 2.0f) continue;
            RaycastHit hit;
            // Cast without a mask, so that whatever lies there is hit and its layer can be tested.
            // The second ray sees terrain only and proves there is ground as well.
            ASSERT_TRUE(Physics::Raycast(p + Vec3::up * 30.0f, Vec3::down, hit, 100))
                << "nothing under " << p.x << ", " << p.z;
            EXPECT_NE(hit.collider->gameObject()->layer, Layers::Ground) << "at lap metre " << row.distance;
            EXPECT_TRUE(Physics::Raycast(p + Vec3::up * 30.0f, Vec3::down, 100, 1u << Layers::Terrain));
            ++checked;
        }
    }
    // Every tenth row gives two samples, so this asks that more than about half of them were not
    // skipped: with 1000 rows, over 100 of 200.
    EXPECT_GT(checked, int(layout.circuitRows.size() / 10));
}

TEST_P(TrackSceneTest, RaceObjectsAreFoundByTagAndName) {
    GameObject* flag = GameObject::FindWithTag("Flag");
    GameObject* world = GameObject::FindWithTag("World");
    GameObject* arrow = GameObject::FindWithTag("Arrow");
    ASSERT_NE(flag, nullptr);
    ASSERT_NE(world, nullptr);
    ASSERT_NE(arrow, nullptr);
    // Must come before GetChild(1), which needs a second child.
    ASSERT_GE(arrow->transform()->childCount(), 2);
    EXPECT_GE(arrow->transform()->GetChild(1)->childCount(), 1);
    EXPECT_NE(builder->skidmarks.get(), nullptr);
    ASSERT_NE(builder->trackCamera.get(), nullptr);
    EXPECT_GE(builder->trackCamera->transform()->childCount(), 1);
    ASSERT_NE(TrackProperties::instance, nullptr);
    EXPECT_EQ(TrackProperties::instance->shadowContainer.get(), builder->shadowContainer.get());
    // The road, the terrain and the props live under the world, which the race can hide.
    for (const char* name : {"Road", "Terrain", "LeadInRoad"})
        EXPECT_NE(world->transform()->Find(name), nullptr) << name;
    EXPECT_FALSE(GameObject::FindGameObjectsWithTag("Wall").empty());
}

TEST_P(TrackSceneTest, FencesCloseTheWorldAndCarryWallTriggers) {
    int triggers = 0;
    for (GameObject* wall : GameObject::FindGameObjectsWithTag("Wall")) {
        EXPECT_EQ(wall->layer, Layers::Wall) << wall->name;
        Collider* c = wall->GetComponent<Collider>();
        ASSERT_NE(c, nullptr) << wall->name;
        if (c->isTrigger) ++triggers;
    }
    EXPECT_GE(triggers, 4);
    // All round the edge of the ground a solid fence stands at least 2 m above it.
    const TerrainGrid& g = builder->layout()->terrain;
    // 1 m in from the edge, so that HeightAt is asked inside the grid.
    Vector3 lo = g.origin + Vector3(1, 0, 1), hi = g.origin + g.size() - Vector3(1, 0, 1);
    int gaps = 0, samples = 0;
    // The ray runs from 60 m above the ground to 20 m below it and sees walls only. A trigger or a
    // wall top under 2 m counts as a gap.
    auto check = [&](float x, float z) {
        ++samples;
        float ground = g.HeightAt(x, z);
        RaycastHit hit;
        bool solid = Physics::Raycast(Vector3(x, ground + 60, z), Vec3::down, hit, 80, 1u << Layers::Wall) &&
                     !hit.collider->isTrigger && hit.point.y > ground + 2;
        // The count goes up only where the fence is missing; the first three places are printed.
        if (!solid && ++gaps <= 3) ADD_FAILURE() << "no fence at " << x << ", " << z;
    };
    // Walks the two sides along x and then the two along z, a sample every 5 m.
    for (float x = lo.x; x <= hi.x; x += 5) check(x, lo.z), check(x, hi.z);
    for (float z = lo.z; z <= hi.z; z += 5) check(lo.x, z), check(hi.x, z);
    EXPECT_EQ(gaps, 0);
    EXPECT_GT(samples, 100);
}

TEST_P(TrackSceneTest, PropsStandWithCollidersOffTheRoad) {
    Transform* props = GameObject::FindWithTag("World")->transform()->Find("Props");
    ASSERT_NE(props, nullptr);
    EXPECT_GT(props->childCount(), 10);
    // The ray runs from 0.3 m above a prop's position to 1.7 m below it, so it tests where the
    // prop stands, not how far it spreads.
    for (Transform* p : props->children()) {
        SCOPED_TRACE(p->gameObject()->name);
        EXPECT_FALSE(p->gameObject()->GetComponentsInChildren<Collider>().empty());
        EXPECT_EQ(p->gameObject()->layer, Layers::Prop);
        // Nothing of it stands on the road.
        EXPECT_FALSE(Physics::Raycast(p->position() + Vec3::up * 0.3f, Vec3::down, 2.0f, kGroundMask));
    }
}

TEST_P(TrackSceneTest, LapTimeAndFeaturesSuitAnArcadeRace) {
    const TrackStats& stats = builder->layout()->stats;
    // The layout's own estimate in seconds; no bike is ridden here.
    EXPECT_GE(stats.estimatedLapTime, 60);
    EXPECT_LE(stats.estimatedLapTime, 120);
    EXPECT_GE(stats.jumps, 1);
    EXPECT_GE(stats.berms, 1);
}

INSTANTIATE_TEST_SUITE_P(EveryTrack, TrackSceneTest,
                         ::testing::Values("TrackValley", "TrackDesert", "TrackForest", "TrackStadium"));

}  // namespace
