/*
 * Casts rays, spheres and lines into small scenes and compares the hits with distances worked out
 * from the geometry. Scenes combine the shared ground, static boxes, a mesh, a terrain and balls;
 * the case tables pair a query with the expected object name and distance, where a null name means
 * a miss. The queries run before any engine step, so they must see colliders and transforms as
 * just set; only the mesh and terrain test steps afterwards, to let balls come to rest.
 */
#include <gtest/gtest.h>

#include "PhysicsTestScene.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/render/Primitives.h"
#include "state/GameLayers.h"

using namespace physics_test;

namespace {
// Adds no Rigidbody, which is why hits on these boxes report a null rigidbody(). The size stays at
// its default, and the expected distances count on a 1 m cube.
GameObject* StaticBox(Engine& e, const char* name, const Vector3& at, int layer, bool trigger = false) {
    GameObject* g = e.CreateObject(name);
    g->layer = layer;
    g->transform()->SetPosition(at);
    auto* b = g->AddComponent<BoxCollider>();
    b->isTrigger = trigger;
    return g;
}
}  // namespace

TEST(Raycast, HonoursItsLayerMaskAndSkipsTriggers) {
    Engine engine;
    Ground(engine);
    StaticBox(engine, "Crate", Vector3(0, 3, 0), Layers::Prop);
    StaticBox(engine, "Sensor", Vector3(0, 6, 0), Layers::Trigger, true);
    StaticBox(engine, "Hidden", Vector3(0, 8, 0), Layers::IgnoreRaycast);
    const Vector3 from(0, 10, 0);
    // Distances run from y = 10 to the top face, half a metre above the box centre: Crate 10 - 3.5
    // = 6.5, Sensor 10 - 6.5 = 3.5, Hidden 10 - 8.5 = 1.5. Hidden is the nearest of all, so it
    // turns up only when the mask includes its layer.
    struct Case {
        uint32_t mask;
        QueryTriggerInteraction triggers;
        const char* expected;
        float distance;
    } cases[] = {
        {Physics::DefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, "Crate", 6.5f},
        {LayerMask::GetMask({"Ground"}), QueryTriggerInteraction::UseGlobal, "Ground", 10},
        {Physics::DefaultRaycastLayers, QueryTriggerInteraction::Collide, "Sensor", 3.5f},
        {Physics::AllLayers, QueryTriggerInteraction::Ignore, "Hidden", 1.5f},
        {LayerMask::GetMask({"Wall"}), QueryTriggerInteraction::Collide, nullptr, 0},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        bool found = Physics::Raycast(from, Vec3::down, hit, 100, c.mask, c.triggers);
        // Asked only whether it hits, the cast stops at its first hit: the answer stays the same.
        EXPECT_EQ(Physics::Raycast(from, Vec3::down, 100, c.mask, c.triggers), found);
        // A miss leaves no collider to read, so the case ends before the checks on hit.
        if (!c.expected) {
            EXPECT_FALSE(found);
            continue;
        }
        ASSERT_TRUE(found) << c.expected;
        EXPECT_EQ(hit.collider->gameObject()->name, c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.expected;
        EXPECT_NEAR(hit.point.y, 10 - c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
        EXPECT_EQ(hit.rigidbody(), nullptr);
    }
    // The ray ends at y = 5. It crosses Hidden and Sensor, which default queries skip, and stops
    // above the crate's top at 3.5.
    EXPECT_FALSE(Physics::Raycast(from, Vec3::down, 5.0f));  // too short
    // A zero direction gives no hit, whatever the length.
    EXPECT_FALSE(Physics::Raycast(from, Vector3(0), 100.0f));
    // UseGlobal follows this switch. It is set last because the UseGlobal rows above expect it to
    // be off.
    Physics::SetQueriesHitTriggers(true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(from, Vec3::down, hit));
    EXPECT_EQ(hit.collider->gameObject()->name, "Sensor");
}

TEST(Raycast, AllHitsNearestFirst) {
    Engine engine;
    Ground(engine);
    StaticBox(engine, "Low", Vector3(0, 2, 0), Layers::Prop);
    StaticBox(engine, "High", Vector3(0, 5, 0), Layers::Prop);
    auto hits = Physics::RaycastAll(Vector3(0, 10, 0), Vec3::down, 50);
    ASSERT_GE(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->gameObject()->name, "High");
    EXPECT_EQ(hits[1].collider->gameObject()->name, "Low");
    EXPECT_EQ(hits.back().collider->gameObject()->name, "Ground");
    // Neighbours in order mean the whole list is in order; equal distances are allowed.
    for (size_t i = 1; i < hits.size(); ++i) EXPECT_LE(hits[i - 1].distance, hits[i].distance);
}

TEST(Raycast, MeshAndTerrainGround) {
    Engine engine;
    GameObject* road = engine.CreateObject("Road");
    road->layer = Layers::Ground;
    auto* mc = road->AddComponent<MeshCollider>();
    mc->sharedMesh = Primitives::Get("Plane");  // 10 m square facing up
    road->transform()->SetPosition(Vector3(0, 1, 0));
    // Scaling x and z by 2 stretches the 10 m plane to 20 m, from -10 to 10 around the origin.
    road->transform()->SetLocalScale(Vector3(2, 1, 2));

    GameObject* hill = engine.CreateObject("Hill");
    hill->layer = Layers::Terrain;
    auto* terrain = hill->AddComponent<TerrainCollider>();
    terrain->columns = 11;
    terrain->rows = 11;
    terrain->size = Vector3(100, 0, 100);
    // Heights are stored row by row with x running fastest. Eleven columns over 100 m lie 10 m
    // apart.
    for (int z = 0; z < 11; ++z)
        for (int x = 0; x < 11; ++x) terrain->heights.push_back(float(x));  // rises 1 m per 10 m along x
    // The terrain starts at its object's position and covers x from 50 to 150, well clear of the
    // road. At x = 75 it is (75 - 50) / 10 = 2.5 high.
    hill->transform()->SetPosition(Vector3(50, 0, -50));

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(3, 10, 3), Vec3::down, hit));
    EXPECT_EQ(hit.collider, mc);
    EXPECT_NEAR(hit.point.y, 1, 1e-4f);
    EXPECT_GE(hit.triangleIndex, 0);
    // A length of 9.5 from y = 10 reaches y = 0.5, deep enough for the road at y = 1, so only the
    // x position makes this one miss.
    EXPECT_FALSE(Physics::Raycast(Vector3(12, 10, 3), Vec3::down, 9.5f));  // beyond the scaled plane (±10)
    EXPECT_TRUE(Physics::Raycast(Vector3(3, 10, 3), Vec3::down, 9.5f));    // mesh, past the first metres
    EXPECT_TRUE(Physics::Raycast(Vector3(3, 3, 3), Vec3::down, 9.5f));     // mesh, close by
    EXPECT_TRUE(Physics::Raycast(Vector3(75, 50, -20), Vec3::down, 100, LayerMask::GetMask({"Terrain"})));
    // The surface is 50 - 2.5 = 47.5 below the start: within the 100 of the previous cast, beyond
    // the 40 of this one.
    EXPECT_FALSE(Physics::Raycast(Vector3(75, 50, -20), Vec3::down, 40, LayerMask::GetMask({"Terrain"})));

    ASSERT_TRUE(
        Physics::Raycast(Vector3(75, 50, -20), Vec3::down, hit, 100, LayerMask::GetMask({"Terrain"})));
    EXPECT_EQ(hit.collider, terrain);
    EXPECT_NEAR(hit.point.y, 2.5f, 1e-3f);
    EXPECT_NEAR(terrain->SampleHeight(Vector3(75, 0, -20)), 2.5f, 1e-4f);
    // A rise of 1 in 10 gives the normal (-0.1, 1, 0) / sqrt(1.01), about (-0.0995, 0.995, 0).
    EXPECT_GT(hit.normal.y, 0.99f);
    EXPECT_LT(hit.normal.x, -0.05f);  // faces down the slope

    // A ball comes to rest on each.
    Rigidbody* a = Ball(engine, Vector3(2, 3, 2));
    Rigidbody* b = Ball(engine, Vector3(80, 12, -50));
    // Keeps the ball from rolling downhill, so the ground height under it stays known: (80 - 50) /
    // 10 = 3.
    b->constraints = RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ;
    Step(engine, 150);
    EXPECT_NEAR(a->position().y, 1.5f, 0.02f);
    // The radius is measured along the tilted normal, so straight up the centre is 0.5 /
    // cos(slope) = 0.5025 above the surface, or about 3.5025 in all.
    EXPECT_NEAR(b->position().y, 3.0f + 0.5f / std::cos(std::atan(0.1f)), 0.03f);
}

TEST(Raycast, SphereCastAndOverlap) {
    Engine engine;
    Ground(engine);
    GameObject* crate = StaticBox(engine, "Crate", Vector3(3, 0.5f, 0), Layers::Prop);
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast(Vector3(0, 5, 0), 0.5f, Vec3::down, hit, 20));
    // The distance is how far the sphere's centre travels before it touches: 5 - 0.5 = 4.5.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_EQ(hit.collider->gameObject()->name, "Ground");
    // The sphere reaches down to y = 0.7, which is inside the crate (top at 1) but clear of the
    // ground, so one collider is found.
    auto near = Physics::OverlapSphere(Vector3(3, 1.2f, 0), 0.5f);
    ASSERT_EQ(near.size(), 1u);
    EXPECT_EQ(near[0]->gameObject(), crate);
    // This sphere touches both ground and crate; the mask leaves one.
    EXPECT_EQ(Physics::OverlapSphere(Vector3(3, 0.5f, 0), 1.5f, LayerMask::GetMask({"Ground"})).size(), 1u);
    EXPECT_TRUE(Physics::CheckSphere(Vector3(3, 1.2f, 0), 0.5f));
    EXPECT_FALSE(Physics::CheckSphere(Vector3(-3, 1.2f, 0), 0.5f));
    ASSERT_TRUE(Physics::Linecast(Vector3(0, 0.5f, 0), Vector3(6, 0.5f, 0), hit));
    EXPECT_EQ(hit.collider->gameObject(), crate);
    // The crate's near face is at x = 3 - 0.5 = 2.5. The second line ends at x = 2 and stops short
    // of it.
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
    EXPECT_FALSE(Physics::Linecast(Vector3(0, 0.5f, 0), Vector3(2, 0.5f, 0), hit));
}

TEST(Raycast, ExactOnBoxesAndSpheresOfEveryKindOfObject) {
    Engine engine;
    GameObject* tilted = StaticBox(engine, "Tilted", Vector3(0, 0, 10), Layers::Prop);
    // Turns an edge of the cube toward the rays along z. That edge is half a diagonal from the
    // centre, at z = 10 - sqrt(2), about 8.59.
    tilted->transform()->SetRotation(Quat::AngleAxis(45, Vec3::up));
    tilted->GetComponent<BoxCollider>()->size = Vector3(2, 2, 2);
    GameObject* ballObject = engine.CreateObject("Ball");
    ballObject->transform()->SetPosition(Vector3(5, 0, 10));
    ballObject->AddComponent<SphereCollider>()->radius = 1;
    auto* ballBody = ballObject->AddComponent<Rigidbody>();
    ballBody->isKinematic = true;
    // For the first two rows, moving 0.5 sideways from the edge on a 45 degree face moves the
    // surface 0.5 back, so the distance is 8.59 + 0.5 = 9.09. The ball rows subtract the radius of
    // 1: 10 - 1 = 9 from the front and 3 - 1 = 2 from above.
    struct Case {
        Vector3 from, dir;
        const char* expected;
        float distance;
        Vector3 normal;
    } cases[] = {
        {{-0.5f, 0, 0}, {0, 0, 1}, "Tilted", 10 - std::sqrt(2.0f) + 0.5f, Vec3::Normalize({-1, 0, -1})},
        {{0.5f, 0, 0}, {0, 0, 1}, "Tilted", 10 - std::sqrt(2.0f) + 0.5f, Vec3::Normalize({1, 0, -1})},
        {{0, 5, 10}, {0, -1, 0}, "Tilted", 4, {0, 1, 0}},
        {{5, 0, 0}, {0, 0, 1}, "Ball", 9, {0, 0, -1}},
        {{5, 3, 10}, {0, -1, 0}, "Ball", 2, {0, 1, 0}},
        {{5, 0.5f, 10}, {0, -1, 0}, nullptr, 0, {}},  // starts inside: no hit
        {{0, 0, 10}, {0, 0, 1}, nullptr, 0, {}},
        {{5, 2, 0}, {0, 0, 1}, nullptr, 0, {}},  // passes above the ball
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        bool found = Physics::Raycast(c.from, c.dir, hit, 50);
        if (!c.expected) {
            // A miss has no expected name to print, so the ray's origin identifies the failing
            // row.
            EXPECT_FALSE(found) << c.from.x << " " << c.from.y << " " << c.from.z;
            continue;
        }
        ASSERT_TRUE(found) << c.expected;
        EXPECT_EQ(hit.collider->gameObject()->name, c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.expected;
        // Compares directions only: a dot product within 0.001 of 1 allows about 2.6 degrees
        // between unit normals.
        EXPECT_NEAR(glm::dot(hit.normal, c.normal), 1, 1e-3f) << c.expected;
        EXPECT_NEAR(glm::length(hit.point - (c.from + c.dir * c.distance)), 0, 1e-3f);
    }
    // Crosses the cube's edge at x = -1.41 first and the ball's surface at x = 4 second.
    auto all = Physics::RaycastAll(Vector3(-5, 0, 10), Vec3::right, 20);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider->gameObject()->name, "Tilted");
    EXPECT_EQ(all[1].collider->gameObject()->name, "Ball");
    EXPECT_EQ(all[1].rigidbody(), ballBody);
}
