#pragma once
// Bullet's height grid, with a quicker build of its internal-edge info.
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/CollisionShapes/btTriangleCallback.h>

#include <cstdint>
#include <vector>

struct btTriangleInfoMap;

/// Bullet's edge-info builder asks the grid, for every triangle, for all triangles its box touches
/// (about 18) and looks for two shared corners in each. On a grid only the triangles across its
/// edges ever share two corners, so `BuildEdgeInfo` hands Bullet's builder just those, in the order
/// the grid would: the map comes out the same, several times sooner. Corners are matched to grid
/// points by their bits, which on a grid coarser than Bullet's vertex threshold is the same as its
/// distance test.
class TerrainGridShape final : public btHeightfieldTerrainShape {
public:
    using btHeightfieldTerrainShape::btHeightfieldTerrainShape;

    void BuildEdgeInfo(btTriangleInfoMap* map);
    void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                             const btVector3& aabbMax) const override;

private:
    struct Triangle {
        btVector3 corners[3];
        int part, index;
    };
    struct Collector : btTriangleCallback {
        explicit Collector(std::vector<Triangle>& out) : out(out) {}
        void processTriangle(btVector3* t, int part, int index) override;
        std::vector<Triangle>& out;
    };
    void CollectTriangles();
    bool FindCorners(std::vector<uint32_t>& corners) const;
    bool FindNeighbours();
    void FeedAll(btTriangleCallback* callback) const;
    void FeedNeighbours(btTriangleCallback* callback) const;

    std::vector<Triangle> triangles_;       // in the grid's own order
    std::vector<uint32_t> neighbourStart_;  // per triangle, into neighbours_
    std::vector<uint32_t> neighbours_;      // ascending, so in the grid's order
    mutable int depth_ = -1;                // -1 outside BuildEdgeInfo
    mutable size_t current_ = 0;            // the triangle Bullet is finding neighbours of
};
