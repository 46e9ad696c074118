#pragma once
// Bullet's height grid, with a quicker build of its internal-edge info.
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/CollisionShapes/btTriangleCallback.h>

#include <array>
#include <cstdint>

struct btTriangleInfoMap;

/// Bullet's edge-info builder asks the grid, for every triangle, for all triangles its box touches
/// (about 18) and looks for two shared corners in each. On a grid only the triangles across its
/// edges ever share two corners, so `BuildEdgeInfo` hands Bullet's builder just those, in the order
/// the grid would: the map comes out the same, several times sooner, and nothing is stored on the
/// way. A first walk checks that every triangle is made of its cell's corners in one fixed pattern
/// (matched by their bits, which on a grid coarser than Bullet's vertex threshold is the same as its
/// distance test); otherwise Bullet's own search runs.
class TerrainGridShape final : public btHeightfieldTerrainShape {
public:
    using btHeightfieldTerrainShape::btHeightfieldTerrainShape;

    void BuildEdgeInfo(btTriangleInfoMap* map);
    void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                             const btVector3& aabbMax) const override;

private:
    /// Which corners of its cell (0 = x, z; 1 = x + 1; 2 = z + 1; 3 = both) each of a cell's two
    /// triangles has, in Bullet's order.
    using Pattern = std::array<std::array<int, 3>, 2>;
    struct PatternCheck : btTriangleCallback {
        explicit PatternCheck(const TerrainGridShape& grid) : grid(grid) {}
        void processTriangle(btVector3* t, int part, int index) override;
        const TerrainGridShape& grid;
        Pattern pattern{};
        bool seen[2] = {false, false};
        bool regular = true;
    };
    struct Outer : btTriangleCallback {
        Outer(const TerrainGridShape& grid, btTriangleCallback* builder) : grid(grid), builder(builder) {}
        void processTriangle(btVector3* t, int part, int index) override;
        const TerrainGridShape& grid;
        btTriangleCallback* builder;
    };
    bool FindPattern();
    uint32_t CornerPoint(int x, int z, int corner) const;
    void FeedNeighbours(btTriangleCallback* callback) const;
    btVector3 FloatVertex(int x, int z) const;
    void FloatGridTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                            const btVector3& aabbMax) const;

    Pattern pattern_{};
    mutable int depth_ = -1;       // -1 outside BuildEdgeInfo
    mutable int currentPart_ = 0;  // the triangle Bullet is finding neighbours of
    mutable int currentIndex_ = 0;
};
