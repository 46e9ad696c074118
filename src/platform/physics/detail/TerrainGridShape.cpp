/*
 * Walks a heightfield's triangles for Bullet in two settings: collision queries, where float grids
 * with y up take a direct loop, and the building of internal edge info, where grid arithmetic
 * replaces the search for neighbours. BuildEdgeInfo learns which cell corners each half uses and
 * sets depth_, then Bullet's builder calls back into processAllTriangles. There depth_ picks the
 * route: negative for queries, zero for the builder's outer walk, positive for the nested search
 * around the triangle Outer last recorded. This state sits in the shape, so no other walk may run
 * on it during a build.
 */
#include "platform/physics/detail/TerrainGridShape.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>

#include <algorithm>
#include <bit>

namespace {
bool SameBits(const btVector3& a, const btVector3& b) {
    // Compares bits, not values: a corner matches only if it is the very same result, and 0 and -0
    // differ.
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
    // There is one cell fewer than samples each way, hence x + 1. A part of -1 would give half -1,
    // so this test must precede seen[half].
    if (part < 0 || x + 1 >= grid.m_heightStickWidth || z < 0 || z + 1 >= grid.m_heightStickLength) {
        regular = false;
        return;
    }
    btVector3 cell[4];
    // Corner c lies at x + c % 2, z + c / 2: corner 2 is (x, z + 1).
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
    // The first triangle of each half sets the pattern; later ones must repeat it in the same
    // corner order. A layout with alternating diagonals fails here.
    if (!seen[half]) {
        seen[half] = true;
        pattern[size_t(half)] = corners;
    } else if (pattern[size_t(half)] != corners) {
        regular = false;
    }
}

bool TerrainGridShape::FindPattern() {
    PatternCheck check(*this);
    // The qualified call bypasses the override, so the pattern comes from Bullet's own walk
    // whatever depth_ holds.
    btHeightfieldTerrainShape::processAllTriangles(&check, -kEverywhere, kEverywhere);
    pattern_ = check.pattern;
    return check.regular && check.seen[0] && check.seen[1];
}

uint32_t TerrainGridShape::CornerPoint(int x, int z, int corner) const {
    // Row-major sample number, equal for cells that share the point: with 5 samples per row,
    // corner 3 of cell (2, 1) and corner 2 of cell (3, 1) are both 13.
    return uint32_t((z + corner / 2) * m_heightStickWidth + x + corner % 2);
}

void TerrainGridShape::BuildEdgeInfo(btTriangleInfoMap* map) {
    // Laid out some other way: Bullet's own search.
    if (FindPattern()) depth_ = 0;
    btGenerateInternalEdgeInfo(this, map);
    // Back to the query route; otherwise later collision walks would still be taken for the
    // builder's.
    depth_ = -1;
}

void TerrainGridShape::processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                                           const btVector3& aabbMax) const {
    if (depth_ < 0) {
        if (m_heightDataType == PHY_FLOAT && m_upAxis == 1)
            return FloatGridTriangles(callback, aabbMin, aabbMax);
        return btHeightfieldTerrainShape::processAllTriangles(callback, aabbMin, aabbMax);
    }
    // Inside the builder: the outer walk over every triangle, and per triangle the search for its
    // neighbours.
    if (depth_ > 0) return FeedNeighbours(callback);
    Outer outer(*this, callback);
    // Raised before the walk, so that the builder's nested calls reach FeedNeighbours.
    ++depth_;
    btHeightfieldTerrainShape::processAllTriangles(&outer, aabbMin, aabbMax);
    --depth_;
}

void TerrainGridShape::Outer::processTriangle(btVector3* t, int part, int index) {
    // Recorded before the builder runs, because its nested search passes on only a callback and a
    // box.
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
                // Same numbering as the outer walk, since edge info is keyed by part and index.
                callback->processTriangle(corners, 2 * nx + nh, nz);
            }
}

namespace {
// Bullet's three-way min and max, comparison for comparison.
btHeightfieldTerrainShape::Range MinMax(btScalar a, btScalar b, btScalar c) {
    if (a > b) {
        if (b > c) return {c, a};
        return a > c ? btHeightfieldTerrainShape::Range(b, a) : btHeightfieldTerrainShape::Range(b, c);
    }
    if (a > c) return {c, b};
    return b > c ? btHeightfieldTerrainShape::Range(a, b) : btHeightfieldTerrainShape::Range(a, c);
}
}  // namespace

btVector3 TerrainGridShape::FloatVertex(int x, int z) const {
    // Bullet's getVertex for float heights with y up, operation for operation, without its
    // virtual height read and type switch.
    btVector3 v((-m_width / btScalar(2.0)) + x,
                m_heightfieldDataFloat[(z * m_heightStickWidth) + x] - m_localOrigin.getY(),
                (-m_length / btScalar(2.0)) + z);
    v *= m_localScaling;
    return v;
}

void TerrainGridShape::FloatGridTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                                          const btVector3& aabbMax) const {
    // Bullet's walk over the cells under the box: the same cells, triangles, numbers and order.
    const btVector3 inverseScale(1.f / m_localScaling[0], 1.f / m_localScaling[1], 1.f / m_localScaling[2]);
    // Undo the scaling, then shift by the origin, to get sample coordinates counted from 0.
    btVector3 localAabbMin = aabbMin * inverseScale;
    btVector3 localAabbMax = aabbMax * inverseScale;
    localAabbMin += m_localOrigin;
    localAabbMax += m_localOrigin;
    int qMin[3], qMax[3];
    quantizeWithClamp(qMin, localAabbMin, 0);
    quantizeWithClamp(qMax, localAabbMax, 1);
    // Quantizing rounds to the nearest sample, so widen by one: a box from 2.6 to 2.8 gives 3 and
    // 3, an empty loop, but widened to 2 and 4 it visits cells 2 and 3.
    const int startX = std::max(0, qMin[0] - 1), endX = std::min(m_heightStickWidth - 1, qMax[0] + 1);
    const int startJ = std::max(0, qMin[2] - 1), endJ = std::min(m_heightStickLength - 1, qMax[2] + 1);
    // Taken from the unconverted box, because FloatVertex returns scaled heights.
    const Range aabbUpRange(aabbMin[1], aabbMax[1]);
    int idx[3] = {0, 1, 2};
    // Swapping the outer slots reverses the winding of both halves.
    if (m_flipTriangleWinding) std::swap(idx[0], idx[2]);
    for (int j = startJ; j < endJ; j++)
        for (int x = startX; x < endX; x++) {
            btVector3 v[3];
            // Flipped cells are cut from (x, j) to (x + 1, j + 1), others from (x, j + 1) to (x +
            // 1, j).
            const bool flipped = m_flipQuadEdges || (m_useDiamondSubdivision && !((j + x) & 1)) ||
                                 (m_useZigzagSubdivision && !(j & 1));
            v[idx[0]] = FloatVertex(x, j);
            v[idx[1]] = FloatVertex(x, j + 1);
            v[idx[2]] = flipped ? FloatVertex(x + 1, j + 1) : FloatVertex(x + 1, j);
            Range up = MinMax(v[0][1], v[1][1], v[2][1]);
            if (up.overlaps(aabbUpRange)) callback->processTriangle(v, 2 * x, j);
            // The second half shares an edge: one new corner.
            if (flipped)
                v[idx[1]] = v[idx[2]];
            else
                v[idx[0]] = v[idx[2]];
            v[idx[2]] = flipped ? FloatVertex(x + 1, j) : FloatVertex(x + 1, j + 1);
            // The range keeps the dropped corner, so the second half may be reported when only
            // that corner's height reaches the box.
            up.min = btMin(up.min, v[idx[2]][1]);
            up.max = btMax(up.max, v[idx[2]][1]);
            if (up.overlaps(aabbUpRange)) callback->processTriangle(v, 2 * x + 1, j);
        }
}
