/*
 * Holds height grids built in parts by MeshBuilder against a reference made from the same samples.
 * Full-detail parts are compared with the grid built in one piece, and parts built with a coarser
 * step with the same part at full detail. Heights are stored row by row, and the index arithmetic
 * relies on full-detail vertices keeping that order; coarse vertices are matched by position
 * instead.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/MeshBuilder.h"

namespace {
constexpr int kColumns = 9, kRows = 7;
constexpr float kCell = 2.5f;

std::vector<float> Hills() {
    std::vector<float> h;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) h.push_back(std::sin(float(c) * 0.9f) * 3 + float(r * r) * 0.2f);
    return h;
}

// Chunks of a height grid draw exactly the whole grid: same points, same shading, no seam, no hole.
TEST(MeshBuilderTest, HeightGridPartsMatchTheWholeGrid) {
    const std::vector<float> heights = Hills();
    MeshPtr whole = MeshBuilder::HeightGrid(Vec3::zero, kCell, kColumns, kRows, heights, 8);
    struct Case {
        int span;  // samples along a side of one part
    };
    // Span 2 gives single cells, 4 cuts the last part short across, 5 cuts it short downwards, and
    // 20 exceeds the grid, so one part holds it all.
    for (Case cs : {Case{2}, Case{4}, Case{5}, Case{20}}) {
        size_t triangles = 0;
        // Neighbours share their border samples, so parts start span - 1 apart: span 4 starts at
        // columns 0, 3 and 6.
        const int step = cs.span - 1;
        for (int r0 = 0; r0 + 1 < kRows; r0 += step)
            for (int c0 = 0; c0 + 1 < kColumns; c0 += step) {
                MeshPtr part = MeshBuilder::HeightGridPart(Vec3::zero, kCell, kColumns, kRows, heights, c0,
                                                           r0, cs.span, cs.span, 8);
                triangles += part->triangles().size() / 3;
                // Decoding an index with the full span would name the wrong sample in a part cut
                // short. Span 4 at column 6 has 3 columns left, so vertex 4 is column 7 of the
                // part's second row.
                int across = std::min(cs.span, kColumns - c0);
                for (size_t i = 0; i < part->vertices.size(); ++i) {
                    int c = c0 + int(i) % across, r = r0 + int(i) / across;
                    size_t w = size_t(r * kColumns + c);
                    ASSERT_LT(w, whole->vertices.size()) << "span " << cs.span;
                    EXPECT_FLOAT_EQ(part->vertices[i].y, whole->vertices[w].y) << "span " << cs.span;
                    EXPECT_FLOAT_EQ(part->vertices[i].x, whole->vertices[w].x) << "span " << cs.span;
                    // Unit normals with a dot product of 1 point the same way. At a border this
                    // needs the slope to take in samples beyond the part.
                    EXPECT_NEAR(glm::dot(part->normals[i], whole->normals[w]), 1.0f, 1e-5f)
                        << "span " << cs.span;
                    EXPECT_FLOAT_EQ(part->uv[i].x, whole->uv[w].x) << "span " << cs.span;
                }
            }
        // Matching vertices do not prove that the cells are filled; the triangle total shows a
        // cell left out or drawn twice.
        EXPECT_EQ(triangles, whole->triangles().size() / 3) << "span " << cs.span;
    }
}

TEST(MeshBuilderTest, HeightGridPartOutsideTheGridIsEmpty) {
    const std::vector<float> heights = Hills();
    // Starting at the last column leaves one sample across, which spans no cell.
    EXPECT_TRUE(
        MeshBuilder::HeightGridPart(Vec3::zero, kCell, kColumns, kRows, heights, kColumns - 1, 0, 5, 5, 8)
            ->triangles()
            .empty());
    EXPECT_TRUE(
        MeshBuilder::HeightGridPart(Vec3::zero, kCell, kColumns, kRows, {}, 0, 0, 5, 5, 8)->vertices.empty());
}
}  // namespace

namespace {
constexpr int kBigColumns = 27, kBigRows = 23;  // room for coarse parts and a part cut short

// The c * r term lifts the corners of each cell out of one plane; the sine and cosine terms alone
// would leave every cell flat.
std::vector<float> BigHills() {
    std::vector<float> h;
    for (int r = 0; r < kBigRows; ++r)
        for (int c = 0; c < kBigColumns; ++c)
            h.push_back(std::sin(float(c) * 0.7f) * 4 + std::cos(float(r) * 0.45f) * 3 +
                        float(c * r) * 0.02f);
    return h;
}

/// Twice the area the part's triangles cover seen from above, and whether every one faces up.
std::pair<float, bool> TopArea(const Mesh& m) {
    float area = 0;
    bool up = true;
    const auto& t = m.triangles();
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        const Vector3 a = m.vertices[t[i]], b = m.vertices[t[i + 1]], c = m.vertices[t[i + 2]];
        // The y of the cross product is twice the triangle's area on the ground, and its sign
        // gives the facing. A 2.5 m cell adds 12.5 in total. Summing absolute values keeps a
        // flipped triangle from cancelling an overlap.
        const float y = glm::cross(b - a, c - a).y;
        up = up && y > 0;
        area += std::abs(y);
    }
    return {area, up};
}

bool HasPoint(const Mesh& m, const Vector3& p) {
    for (const Vector3& v : m.vertices)
        if (glm::length(v - p) < 1e-4f) return true;
    return false;
}
}  // namespace

// A coarse part covers its square exactly (no hole, no overlap, all facing up) with fewer
// triangles, and keeps every sample of its edges, so a fine neighbour meets it without a gap.
TEST(MeshBuilderTest, CoarseHeightGridPartsMeetFineNeighboursWithoutAGap) {
    const std::vector<float> heights = BigHills();
    struct Case {
        int c0, r0, span, step;
    };
    for (Case cs : {Case{0, 0, 13, 2}, Case{0, 0, 13, 4}, Case{12, 0, 13, 4}, Case{12, 12, 13, 3},
                    Case{24, 12, 13, 2}}) {
        const std::string label = "part " + std::to_string(cs.c0) + "," + std::to_string(cs.r0) + " step " +
                                  std::to_string(cs.step);
        MeshPtr fine = MeshBuilder::HeightGridPart(Vec3::zero, kCell, kBigColumns, kBigRows, heights, cs.c0,
                                                   cs.r0, cs.span, cs.span, 8);
        MeshPtr coarse = MeshBuilder::HeightGridPart(Vec3::zero, kCell, kBigColumns, kBigRows, heights, cs.c0,
                                                     cs.r0, cs.span, cs.span, 8, "Coarse", cs.step);
        const auto [fineArea, fineUp] = TopArea(*fine);
        const auto [coarseArea, coarseUp] = TopArea(*coarse);
        EXPECT_TRUE(fineUp && coarseUp) << label;
        // Twelve by twelve cells sum to 1800, so the tolerance is 0.18, far below the 6.25 of half
        // a cell.
        EXPECT_NEAR(coarseArea, fineArea, fineArea * 1e-4f) << label;
        const int across = std::min(cs.span, kBigColumns - cs.c0),
                  along = std::min(cs.span, kBigRows - cs.r0);
        // The part at column 24 is only 3 samples wide, short of 3 * 2 + 1 = 7, so no saving is
        // demanded of it.
        if (across >= 3 * cs.step + 1 && along >= 3 * cs.step + 1) {
            EXPECT_LT(coarse->triangles().size(), fine->triangles().size() / 2) << label;
        }
        // Every sample on the part's edge is a corner in the coarse part, shaded as in the fine one.
        for (size_t i = 0; i < fine->vertices.size(); ++i) {
            const int c = int(i) % across, r = int(i) / across;
            if (c != 0 && r != 0 && c != across - 1 && r != along - 1) continue;
            EXPECT_TRUE(HasPoint(*coarse, fine->vertices[i])) << label << " edge sample " << c << "," << r;
        }
        ASSERT_EQ(coarse->normals.size(), coarse->vertices.size()) << label;
        // Coarse vertices that coincide with no fine sample are passed over here.
        for (size_t i = 0; i < coarse->vertices.size(); ++i)
            for (size_t j = 0; j < fine->vertices.size(); ++j)
                if (glm::length(coarse->vertices[i] - fine->vertices[j]) < 1e-4f) {
                    EXPECT_NEAR(glm::dot(coarse->normals[i], fine->normals[j]), 1.0f, 1e-5f) << label;
                }
    }
}

// A part too small for a coarser step is drawn at every sample.
TEST(MeshBuilderTest, SmallHeightGridPartStaysFine) {
    const std::vector<float> heights = BigHills();
    MeshPtr fine =
        MeshBuilder::HeightGridPart(Vec3::zero, kCell, kBigColumns, kBigRows, heights, 0, 0, 6, 6, 8);
    MeshPtr coarse =
        MeshBuilder::HeightGridPart(Vec3::zero, kCell, kBigColumns, kBigRows, heights, 0, 0, 6, 6, 8, "C", 4);
    // Six samples a side fall short of 3 * 4 + 1 = 13. Equal index lists show the same
    // triangulation, not merely the same count.
    EXPECT_EQ(coarse->triangles(), fine->triangles());
    EXPECT_EQ(coarse->vertices.size(), fine->vertices.size());
}
