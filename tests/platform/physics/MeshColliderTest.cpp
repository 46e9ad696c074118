/*
 * Puts triangle-mesh colliders under sliding and falling bodies, or on a falling body itself, and
 * compares the resting heights with the body's half size. Grid makes a flat mesh in either
 * winding, which the parameterised seam test crosses with a sphere and a box; another test hands
 * the same grid over through a MeshFilter.
 */
#include <gtest/gtest.h>

#include "PhysicsTestScene.h"
#include "platform/Log.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Primitives.h"

using namespace physics_test;

namespace {
// A flat 40 m grid of 1 m cells; `upFacing` picks the winding whose (b - a) × (c - a) points up.
MeshPtr Grid(bool upFacing) {
    auto m = std::make_shared<Mesh>();
    const int n = 40;
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x) m->vertices.push_back(Vector3(float(x) - n / 2, 0, float(z) - 5));
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            // A row holds n + 1 = 41 vertices, so the cell at x = 0, z = 1 has corners a = 41, b =
            // 42, c = 82, d = 83.
            uint32_t a = uint32_t(z * (n + 1) + x), b = a + 1, c = a + uint32_t(n + 1), d = c + 1;
            if (upFacing)
                m->triangles().insert(m->triangles().end(), {a, c, b, b, c, d});
            else
                m->triangles().insert(m->triangles().end(), {a, b, c, b, d, c});
        }
    return m;
}
}  // namespace

struct SeamCase {
    bool upFacing;
    bool box;
};

class MeshColliderSeams : public ::testing::TestWithParam<SeamCase> {};

TEST_P(MeshColliderSeams, BodiesSlideOverTriangleSeamsWithoutCatching) {
    Engine engine;
    GameObject* g = engine.CreateObject("Road");
    g->AddComponent<MeshCollider>()->sharedMesh = Grid(GetParam().upFacing);
    GameObject* b = engine.CreateObject("Body");
    if (GetParam().box)
        b->AddComponent<BoxCollider>()->size = Vector3(0.5f, 0.5f, 0.5f);
    else
        b->AddComponent<SphereCollider>()->radius = 0.25f;
    b->transform()->SetPosition(Vector3(0.3f, 0.25f, 0));
    auto* rb = b->AddComponent<Rigidbody>();
    // Without rotation the sphere can't roll, so both shapes slide over the seams.
    rb->constraints = RigidbodyConstraints::FreezeRotation;
    Step(engine, 20);
    // Set only after 20 steps of settling. At 10 m/s for 2 s the body covers at most about 20 m,
    // short of the grid's far edge at z = 35.
    rb->SetVelocity(Vector3(0, 0, 10));
    float minY = 10, maxY = -10;
    for (int i = 0; i < 100; ++i) {
        Step(engine);
        minY = std::min(minY, rb->position().y);
        maxY = std::max(maxY, rb->position().y);
    }
    EXPECT_GT(rb->position().z, 7);  // slid on, slowed by friction only
    // The resting centre is at 0.25, so the two bounds allow a dip of 1 cm and a hop of 5 mm.
    EXPECT_GT(minY, 0.24f);
    EXPECT_LT(maxY, 0.255f);
}

INSTANTIATE_TEST_SUITE_P(Windings, MeshColliderSeams,
                         ::testing::Values(SeamCase{true, true}, SeamCase{true, false}, SeamCase{false, true},
                                           SeamCase{false, false}));

TEST(MeshCollider, TakesTheMeshOfItsMeshFilterAndLogsWithoutOne) {
    Engine engine;
    GameObject* g = engine.CreateObject("Ramp");
    g->AddComponent<MeshFilter>()->mesh = Grid(true);
    g->AddComponent<MeshCollider>();
    GameObject* empty = engine.CreateObject("Empty");
    // Opened before the next collider is added, so that a message logged at that moment is caught
    // too.
    LogCapture log;
    empty->AddComponent<MeshCollider>();
    Rigidbody* ball = Ball(engine, Vector3(0, 2, 3));
    Step(engine, 100);
    // With the default radius of 0.5 the ball rests at this height only if the filter's mesh
    // carries it.
    EXPECT_NEAR(ball->position().y, 0.5f, 0.02f);
    EXPECT_TRUE(log.Contains("Empty"));
}

TEST(MeshCollider, ConvexMeshOnAMovingBody) {
    Engine engine;
    Ground(engine);
    GameObject* rock = engine.CreateObject("Rock");
    auto* mc = rock->AddComponent<MeshCollider>();
    mc->sharedMesh = Primitives::Box(Vector3(1, 1, 1));
    mc->convex = true;
    rock->transform()->SetPosition(Vector3(0, 3, 0));
    auto* rb = rock->AddComponent<Rigidbody>();
    Step(engine, 150);
    EXPECT_NEAR(rb->position().y, 0.5f, 0.05f);
}
