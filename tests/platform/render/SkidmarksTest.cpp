/*
 * Exercises the skid mark buffer without drawing a frame. Marks go in through AddSkidMark, whose
 * returned index is handed back as the last argument to extend a strip, while -1 starts a new one.
 * The geometry follows only on RebuildMesh, so a test has to rebuild before it reads the mesh;
 * Quads() does both.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/render/Skidmarks.h"

class SkidmarksTest : public ::testing::Test {
protected:
    Engine engine;
    Skidmarks* marks = engine.CreateObject("Skidmarks")->AddComponent<Skidmarks>();
    int Quads() {
        marks->RebuildMesh();
        // Two triangles of three indices make a quad, so 24 indices count as 4.
        return int(marks->mesh()->triangles().size() / 6);
    }
};

TEST_F(SkidmarksTest, EachAddedMarkContinuesFromTheIndexItReturns) {
    int last = -1;
    for (int i = 0; i < 5; ++i) last = marks->AddSkidMark({0, 0, float(i)}, Vec3::up, 1, last);
    EXPECT_EQ(last, 4);
    EXPECT_EQ(marks->markCount(), 5);
    EXPECT_EQ(Quads(), 4) << "the first mark of a strip only starts it";
    // A new strip (-1) is not joined to the old one.
    marks->AddSkidMark({5, 0, 0}, Vec3::up, 1, -1);
    EXPECT_EQ(Quads(), 4);
}

TEST_F(SkidmarksTest, MarksTooCloseToTheLastOneAreNotAdded) {
    int first = marks->AddSkidMark({0, 0, 0}, Vec3::up, 1, -1);
    EXPECT_EQ(marks->AddSkidMark({0, 0, 0.01f}, Vec3::up, 1, first), first);
    EXPECT_EQ(marks->markCount(), 1);
}

TEST_F(SkidmarksTest, QuadsLieOnTheGroundAcrossTheDirectionOfTravel) {
    marks->markWidth = 0.4f;
    int last = marks->AddSkidMark({0, 0, 0}, Vec3::up, 0.5f, -1);
    marks->AddSkidMark({0, 0, 1}, Vec3::up, 0.5f, last);
    marks->RebuildMesh();
    const Mesh& m = *marks->mesh();
    ASSERT_EQ(m.vertices.size(), 4u);
    for (const Vector3& v : m.vertices) {
        // The marks run along z at x = 0, so a width of 0.4 puts the corners 0.2 to either side.
        EXPECT_NEAR(std::abs(v.x), 0.2f, 1e-4f);
        EXPECT_NEAR(v.y, marks->groundOffset, 1e-4f);
    }
    EXPECT_FLOAT_EQ(m.colors[0].a, 0.5f) << "intensity fades the mark";
}

TEST_F(SkidmarksTest, OldestMarksAreReplacedAndStripsThroughThemBreak) {
    marks->maxMarks = 4;
    int last = -1;
    std::vector<int> indices;
    for (int i = 0; i < 6; ++i)
        indices.push_back(last = marks->AddSkidMark({0, 0, float(i)}, Vec3::up, 1, last));
    // A returned index is a slot, not a running count: with room for four, the fifth and sixth
    // marks take over slots 0 and 1.
    EXPECT_EQ(indices, (std::vector<int>{0, 1, 2, 3, 0, 1}));
    EXPECT_EQ(marks->markCount(), 4);
    // Sections 2..5 survive: joins 2-3, 3-4, 4-5.
    EXPECT_EQ(Quads(), 3);
}
