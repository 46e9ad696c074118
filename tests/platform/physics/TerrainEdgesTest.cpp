/*
 * Checks that the edge info and triangle walk used for terrain give exactly what Bullet computes
 * itself. The edge tests build one heightfield twice through BuildHeightfield, with only the last
 * argument changed, and compare the two maps entry by entry. The triangle test runs one grid
 * object through its own walk and then through its base class's, logging the callbacks of both.
 * Floats are compared by their bits, so a rounding difference counts as a failure.
 */
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <random>

#include "helpers/TestWorld.h"
#include "platform/SceneManager.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/physics/detail/PhysicsInternal.h"
#include "platform/physics/detail/TerrainGridShape.h"

namespace {
/// Same entries, inserted in the same order, with bit-equal angles.
void ExpectSameEdges(const btTriangleInfoMap& quick, const btTriangleInfoMap& bullet) {
    // A size mismatch has to end the helper here, because the loop indexes both maps by the size
    // of one.
    ASSERT_EQ(quick.size(), bullet.size());
    for (int i = 0; i < bullet.size(); ++i) {
        // Keys are compared by position, not looked up, so the same entries inserted in another
        // order fail too.
        ASSERT_EQ(quick.getKeyAtIndex(i).getUid1(), bullet.getKeyAtIndex(i).getUid1()) << "entry " << i;
        const btTriangleInfo& q = *quick.getAtIndex(i);
        const btTriangleInfo& b = *bullet.getAtIndex(i);
        EXPECT_EQ(q.m_flags, b.m_flags) << "entry " << i;
        EXPECT_EQ(std::bit_cast<uint32_t>(q.m_edgeV0V1Angle), std::bit_cast<uint32_t>(b.m_edgeV0V1Angle));
        EXPECT_EQ(std::bit_cast<uint32_t>(q.m_edgeV1V2Angle), std::bit_cast<uint32_t>(b.m_edgeV1V2Angle));
        EXPECT_EQ(std::bit_cast<uint32_t>(q.m_edgeV2V0Angle), std::bit_cast<uint32_t>(b.m_edgeV2V0Angle));
    }
}

// The minimum entry count keeps two empty maps from passing as equal.
void ExpectQuickEdgesMatchBullets(const ColliderShape& s, const Vector3& scale) {
    ShapeData quick, bullet;
    ASSERT_TRUE(PhysicsWorldImpl::BuildHeightfield(s, scale, quick, false));
    ASSERT_TRUE(PhysicsWorldImpl::BuildHeightfield(s, scale, bullet, true));
    // Every inner edge of a bumpy grid gets an entry for both its triangles.
    EXPECT_GE(bullet.edges->size(), (s.columns - 1) * (s.rows - 1));
    ExpectSameEdges(*quick.edges, *bullet.edges);
}

using TerrainEdges = OwnWorldsTest;
}  // namespace

TEST_F(TerrainEdges, EveryTrackGetsBulletsOwnEdgeInfo) {
    for (const char* scene : {"TrackValley", "TrackDesert", "TrackForest", "TrackStadium"}) {
        SCOPED_TRACE(scene);
        Engine engine;
        ASSERT_TRUE(SceneManager::LoadSceneNow(scene));
        // Shape and scale come from the loaded scene, so the check covers the heights and scaling
        // the game really uses.
        auto* terrain = FindObjectOfType<TerrainCollider>();
        ASSERT_NE(terrain, nullptr);
        ExpectQuickEdgesMatchBullets(terrain->Shape(), terrain->transform()->lossyScale());
    }
    // Runs once the last Engine, local to the loop body, has been destroyed.
    SceneManager::ResetRegistry();
}

// One generator feeds the noise cases in turn, so adding or reordering them changes the heights of
// those that follow. The two by two grid is the smallest case: one cell, whose diagonal is its
// only inner edge.
TEST(TerrainEdgesOfGrids, FlatStepsNoiseAndMirroredScalesMatchBullet) {
    std::mt19937 random(3);
    std::uniform_real_distribution<float> noise(-2, 2);
    struct Case {
        const char* name;
        int columns, rows;
        Vector3 extent, scale;
        int kind;  // 0 flat, 1 steps, 2 noise
    } cases[] = {
        {"flat", 9, 7, {40, 0, 30}, {1, 1, 1}, 0},
        {"steps", 12, 10, {50, 0, 44}, {1, 1, 1}, 1},
        {"noise", 17, 23, {64, 0, 90}, {1, 1, 1}, 2},
        {"noise scaled", 11, 9, {20, 0, 20}, {1.5f, 0.5f, 2}, 2},
        {"noise mirrored", 10, 12, {30, 0, 30}, {-1, 1, 1}, 2},
        {"two by two", 2, 2, {5, 0, 5}, {1, 1, 1}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> heights(size_t(c.columns * c.rows));
        // Steps use integer division: 12 columns give heights 0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3
        // along each row, so flat strips meet at sudden slopes.
        for (int i = 0; i < c.columns * c.rows; ++i)
            heights[size_t(i)] = c.kind == 0   ? 0.0f
                                 : c.kind == 1 ? float((i % c.columns) / 3)
                                               : noise(random);
        ColliderShape s;
        s.kind = ColliderShape::Kind::Heightfield;
        // The shape only points at the heights, so the vector must outlive both builds.
        s.heights = &heights;
        s.columns = c.columns;
        s.rows = c.rows;
        s.extent = c.extent;
        ShapeData quick, bullet;
        ASSERT_TRUE(PhysicsWorldImpl::BuildHeightfield(s, c.scale, quick, false));
        ASSERT_TRUE(PhysicsWorldImpl::BuildHeightfield(s, c.scale, bullet, true));
        ExpectSameEdges(*quick.edges, *bullet.edges);
    }
}

namespace {
struct SeenTriangle {
    std::array<uint32_t, 9> bits;
    int part, index;
    bool operator==(const SeenTriangle&) const = default;
};

// Keeps triangles in the order they are reported, so comparing two logs also checks the order of
// the walk.
struct TriangleLog : btTriangleCallback {
    std::vector<SeenTriangle> seen;
    void processTriangle(btVector3* t, int part, int index) override {
        SeenTriangle s{{}, part, index};
        // k / 3 picks the vertex and k % 3 the axis: k = 5 is z of vertex 1. The fourth float of
        // btVector3 is left out as it is no coordinate.
        for (int k = 0; k < 9; ++k) s.bits[size_t(k)] = std::bit_cast<uint32_t>(t[k / 3][k % 3]);
        seen.push_back(s);
    }
};
}  // namespace

TEST(TerrainGridTriangles, TheWalkUnderABoxMatchesBulletsForEveryLayout) {
    std::mt19937 random(5);
    std::uniform_real_distribution<float> noise(-3, 3);
    const int columns = 13, rows = 11;
    std::vector<float> heights(size_t(columns * rows));
    for (float& h : heights) h = noise(random);
    struct Layout {
        const char* name;
        bool flipQuadEdges, diamond, zigzag, flipWinding;
    } layouts[] = {{"plain", false, false, false, false},
                   {"flipped edges", true, false, false, false},
                   {"diamond", false, true, false, false},
                   {"zigzag", false, false, true, false},
                   {"flipped winding", false, false, false, true}};
    // With these scales the centred grid reaches 15 in x and 8.75 in z, and its heights stay
    // within 4.5 of zero. The second box therefore straddles a corner, and the last has no volume.
    struct Box {
        const char* name;
        btVector3 min, max;
    } boxes[] = {{"inside", {-3, -5, -2}, {4, 5, 3}},
                 {"across the edge", {14, -5, -20}, {40, 5, -6}},
                 {"outside", {100, -5, 100}, {120, 5, 120}},
                 {"everything", {-1e6f, -1e6f, -1e6f}, {1e6f, 1e6f, 1e6f}},
                 {"thin slab above part of the ground", {-10, 1.5f, -10}, {10, 1.6f, 10}},
                 {"under the ground", {-10, -50, -10}, {10, -40, 10}},
                 {"a point", {0.3f, 0, 0.7f}, {0.3f, 0, 0.7f}}};
    // A mirrored scale turns the box inside out: Bullet then walks no cell, and neither do we.
    const btVector3 scales[] = {{2.5f, 1.5f, 1.75f}, {2.5f, 1.5f, -1.75f}};
    for (const Layout& l : layouts)
        for (const btVector3& scale : scales) {
            SCOPED_TRACE(::testing::Message() << l.name << ", z scale " << scale.z());
            TerrainGridShape grid(columns, rows, heights.data(), 1.0f, -3, 3, 1, PHY_FLOAT, l.flipQuadEdges);
            grid.setUseDiamondSubdivision(l.diamond);
            grid.setUseZigzagSubdivision(l.zigzag);
            grid.setFlipTriangleWinding(l.flipWinding);
            grid.setLocalScaling(scale);
            for (const Box& b : boxes) {
                SCOPED_TRACE(b.name);
                TriangleLog ours, bullets;
                grid.processAllTriangles(&ours, b.min, b.max);
                // The qualified name bypasses the override, so Bullet's walk runs on the same
                // object with the same flags and scale.
                grid.btHeightfieldTerrainShape::processAllTriangles(&bullets, b.min, b.max);
                EXPECT_EQ(ours.seen, bullets.seen);
                // Shows that the logs are not both empty: 12 by 10 cells of two triangles make
                // 240.
                if (std::string(b.name) == "everything" && scale.z() > 0) {
                    EXPECT_EQ(ours.seen.size(), size_t(2 * (columns - 1) * (rows - 1)));
                }
            }
        }
}
