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
    for (Case cs : {Case{2}, Case{4}, Case{5}, Case{20}}) {
        size_t triangles = 0;
        const int step = cs.span - 1;
        for (int r0 = 0; r0 + 1 < kRows; r0 += step)
            for (int c0 = 0; c0 + 1 < kColumns; c0 += step) {
                MeshPtr part = MeshBuilder::HeightGridPart(Vec3::zero, kCell, kColumns, kRows, heights, c0,
                                                           r0, cs.span, cs.span, 8);
                triangles += part->triangles().size() / 3;
                int across = std::min(cs.span, kColumns - c0);
                for (size_t i = 0; i < part->vertices.size(); ++i) {
                    int c = c0 + int(i) % across, r = r0 + int(i) / across;
                    size_t w = size_t(r * kColumns + c);
                    ASSERT_LT(w, whole->vertices.size()) << "span " << cs.span;
                    EXPECT_FLOAT_EQ(part->vertices[i].y, whole->vertices[w].y) << "span " << cs.span;
                    EXPECT_FLOAT_EQ(part->vertices[i].x, whole->vertices[w].x) << "span " << cs.span;
                    EXPECT_NEAR(glm::dot(part->normals[i], whole->normals[w]), 1.0f, 1e-5f)
                        << "span " << cs.span;
                    EXPECT_FLOAT_EQ(part->uv[i].x, whole->uv[w].x) << "span " << cs.span;
                }
            }
        EXPECT_EQ(triangles, whole->triangles().size() / 3) << "span " << cs.span;
    }
}

TEST(MeshBuilderTest, HeightGridPartOutsideTheGridIsEmpty) {
    const std::vector<float> heights = Hills();
    EXPECT_TRUE(
        MeshBuilder::HeightGridPart(Vec3::zero, kCell, kColumns, kRows, heights, kColumns - 1, 0, 5, 5, 8)
            ->triangles()
            .empty());
    EXPECT_TRUE(
        MeshBuilder::HeightGridPart(Vec3::zero, kCell, kColumns, kRows, {}, 0, 0, 5, 5, 8)->vertices.empty());
}
}  // namespace
