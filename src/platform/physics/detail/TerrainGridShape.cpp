#include "platform/physics/detail/TerrainGridShape.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>

#include <algorithm>
#include <bit>

namespace {
bool SameBits(const btVector3& a, const btVector3& b) {
    return std::bit_cast<uint32_t>(a.x()) == std::bit_cast<uint32_t>(b.x()) &&
           std::bit_cast<uint32_t>(a.y()) == std::bit_cast<uint32_t>(b.y()) &&
           std::bit_cast<uint32_t>(a.z()) == std::bit_cast<uint32_t>(b.z());
}

const btVector3 kEverywhere(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
}  // namespace

void TerrainGridShape::PatternCheck::processTriangle(btVector3* t, int part, int index) {
    // Bullet numbers a grid triangle by its cell: part 2x or 2x + 1, index the row.
    int x = part / 2, z = index, half = part % 2;
    if (!regular) return;
    if (part < 0 || x + 1 >= grid.m_heightStickWidth || z < 0 || z + 1 >= grid.m_heightStickLength) {
        regular = false;
        return;
    }
    btVector3 cell[4];
    for (int c = 0; c < 4; ++c) grid.getVertex(x + c % 2, z + c / 2, cell[c]);
    std::array<int, 3> corners{};
    for (int k = 0; k < 3; ++k) {
        int c = 0;
        while (c < 4 && !SameBits(cell[c], t[k])) ++c;
        if (c == 4) {
            regular = false;
            return;
        }
        corners[size_t(k)] = c;
    }
    if (!seen[half]) {
        seen[half] = true;
        pattern[size_t(half)] = corners;
    } else if (pattern[size_t(half)] != corners) {
        regular = false;
    }
}

bool TerrainGridShape::FindPattern() {
    PatternCheck check(*this);
    btHeightfieldTerrainShape::processAllTriangles(&check, -kEverywhere, kEverywhere);
    pattern_ = check.pattern;
    return check.regular && check.seen[0] && check.seen[1];
}

uint32_t TerrainGridShape::CornerPoint(int x, int z, int corner) const {
    return uint32_t((z + corner / 2) * m_heightStickWidth + x + corner % 2);
}

void TerrainGridShape::BuildEdgeInfo(btTriangleInfoMap* map) {
    // Laid out some other way: Bullet's own search.
    if (FindPattern()) depth_ = 0;
    btGenerateInternalEdgeInfo(this, map);
    depth_ = -1;
}

void TerrainGridShape::processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                                           const btVector3& aabbMax) const {
    if (depth_ < 0) return btHeightfieldTerrainShape::processAllTriangles(callback, aabbMin, aabbMax);
    // Inside the builder: the outer walk over every triangle, and per triangle the search for its
    // neighbours.
    if (depth_ > 0) return FeedNeighbours(callback);
    Outer outer(*this, callback);
    ++depth_;
    btHeightfieldTerrainShape::processAllTriangles(&outer, aabbMin, aabbMax);
    --depth_;
}

void TerrainGridShape::Outer::processTriangle(btVector3* t, int part, int index) {
    grid.currentPart_ = part;
    grid.currentIndex_ = index;
    builder->processTriangle(t, part, index);
}

void TerrainGridShape::FeedNeighbours(btTriangleCallback* callback) const {
    const int x = currentPart_ / 2, z = currentIndex_, half = currentPart_ % 2;
    uint32_t own[3];
    for (int k = 0; k < 3; ++k) own[k] = CornerPoint(x, z, pattern_[size_t(half)][size_t(k)]);
    // The cells around, in the grid's own order: rows, then columns, then the cell's two halves.
    for (int nz = std::max(z - 1, 0); nz <= std::min(z + 1, m_heightStickLength - 2); ++nz)
        for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, m_heightStickWidth - 2); ++nx)
            for (int nh = 0; nh < 2; ++nh) {
                if (nx == x && nz == z && nh == half) continue;
                int shared = 0;
                for (int k = 0; k < 3; ++k) {
                    uint32_t p = CornerPoint(nx, nz, pattern_[size_t(nh)][size_t(k)]);
                    shared += int(p == own[0] || p == own[1] || p == own[2]);
                }
                // Only a triangle met at two or more corners can share an edge with this one.
                if (shared < 2) continue;
                btVector3 corners[3];
                for (int k = 0; k < 3; ++k) {
                    int c = pattern_[size_t(nh)][size_t(k)];
                    getVertex(nx + c % 2, nz + c / 2, corners[k]);
                }
                callback->processTriangle(corners, 2 * nx + nh, nz);
            }
}
