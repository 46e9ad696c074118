#include "platform/physics/detail/TerrainGridShape.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btTriangleCallback.h>

#include <algorithm>
#include <array>
#include <bit>

namespace {
bool SameBits(const btVector3& a, const btVector3& b) {
    return std::bit_cast<uint32_t>(a.x()) == std::bit_cast<uint32_t>(b.x()) &&
           std::bit_cast<uint32_t>(a.y()) == std::bit_cast<uint32_t>(b.y()) &&
           std::bit_cast<uint32_t>(a.z()) == std::bit_cast<uint32_t>(b.z());
}
}  // namespace

void TerrainGridShape::Collector::processTriangle(btVector3* t, int part, int index) {
    out.push_back({{t[0], t[1], t[2]}, part, index});
}

void TerrainGridShape::CollectTriangles() {
    triangles_.clear();
    triangles_.reserve(size_t(m_heightStickWidth - 1) * size_t(m_heightStickLength - 1) * 2);
    Collector collect(triangles_);
    btVector3 big(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    btHeightfieldTerrainShape::processAllTriangles(&collect, -big, big);
}

bool TerrainGridShape::FindCorners(std::vector<uint32_t>& corners) const {
    const int width = m_heightStickWidth, length = m_heightStickLength;
    corners.resize(triangles_.size() * 3);
    for (size_t i = 0; i < triangles_.size(); ++i) {
        // Bullet numbers a grid triangle by its cell: part 2x or 2x + 1, index the row.
        const Triangle& t = triangles_[i];
        int x = t.part / 2, j = t.index;
        if (t.part < 0 || x + 1 >= width || j < 0 || j + 1 >= length) return false;
        btVector3 cell[4];
        for (int c = 0; c < 4; ++c) getVertex(x + c % 2, j + c / 2, cell[c]);
        for (int k = 0; k < 3; ++k) {
            int c = 0;
            while (c < 4 && !SameBits(cell[c], t.corners[k])) ++c;
            if (c == 4) return false;
            corners[3 * i + size_t(k)] = uint32_t((j + c / 2) * width + x + c % 2);
        }
    }
    return true;
}

bool TerrainGridShape::FindNeighbours() {
    std::vector<uint32_t> corners;
    if (!FindCorners(corners)) return false;
    // The triangles at each grid point, in order.
    const size_t points = size_t(m_heightStickWidth) * size_t(m_heightStickLength);
    std::vector<uint32_t> start(points + 1, 0), at(corners.size());
    for (uint32_t c : corners) ++start[c + 1];
    for (size_t p = 0; p < points; ++p) start[p + 1] += start[p];
    std::vector<uint32_t> fill(start.begin(), start.end() - 1);
    for (size_t e = 0; e < corners.size(); ++e) at[fill[corners[e]]++] = uint32_t(e / 3);

    neighbourStart_.assign(1, 0);
    neighbours_.clear();
    neighbours_.reserve(triangles_.size() * 3);
    std::vector<uint32_t> around;
    for (size_t i = 0; i < triangles_.size(); ++i) {
        around.clear();
        for (int k = 0; k < 3; ++k) {
            uint32_t c = corners[3 * i + size_t(k)];
            for (uint32_t e = start[c]; e < start[c + 1]; ++e)
                if (at[e] != i) around.push_back(at[e]);
        }
        std::sort(around.begin(), around.end());
        // A triangle met at two or more corners shares an edge (or more) with this one.
        for (size_t k = 0; k < around.size();) {
            size_t run = k;
            while (run < around.size() && around[run] == around[k]) ++run;
            if (run - k >= 2) neighbours_.push_back(around[k]);
            k = run;
        }
        neighbourStart_.push_back(uint32_t(neighbours_.size()));
    }
    return true;
}

void TerrainGridShape::BuildEdgeInfo(btTriangleInfoMap* map) {
    CollectTriangles();
    // Numbered some other way: Bullet's own search.
    if (FindNeighbours()) depth_ = 0;
    btGenerateInternalEdgeInfo(this, map);
    depth_ = -1;
    triangles_ = {};
    neighbourStart_ = {};
    neighbours_ = {};
}

void TerrainGridShape::processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                                           const btVector3& aabbMax) const {
    if (depth_ < 0) return btHeightfieldTerrainShape::processAllTriangles(callback, aabbMin, aabbMax);
    // Inside the builder: the outer walk over every triangle, and per triangle the search for its
    // neighbours.
    if (depth_ == 0)
        FeedAll(callback);
    else
        FeedNeighbours(callback);
}

void TerrainGridShape::FeedAll(btTriangleCallback* callback) const {
    ++depth_;
    for (current_ = 0; current_ < triangles_.size(); ++current_) {
        Triangle t = triangles_[current_];
        callback->processTriangle(t.corners, t.part, t.index);
    }
    --depth_;
}

void TerrainGridShape::FeedNeighbours(btTriangleCallback* callback) const {
    for (uint32_t k = neighbourStart_[current_]; k < neighbourStart_[current_ + 1]; ++k) {
        Triangle t = triangles_[neighbours_[k]];
        callback->processTriangle(t.corners, t.part, t.index);
    }
}
