// The surface programs behind the shader roles: roles whose switches are the same draw with one
// linked program, each keeping its own drawing state.
#include <gtest/gtest.h>

#include <set>

#include "platform/render/RenderFixture.h"
#include "platform/render/detail/ShaderLibrary.h"

namespace {
class ShaderLibraryTest : public RenderFixture {};
}  // namespace

TEST_F(ShaderLibraryTest, RolesWithTheSameSwitchesShareOneLinkedProgramAndKeepTheirOwnState) {
    ShaderLibrary library;
    ShaderProgram* unlit = library.Get(ShaderRole::Unlit, false);
    ShaderProgram* transparent = library.Get(ShaderRole::Transparent, false);
    ShaderProgram* road = library.Get(ShaderRole::Road, false);
    ShaderProgram* grass = library.Get(ShaderRole::Grass, false);
    ShaderProgram* bumpyRoad = library.Get(ShaderRole::Road, true);
    ASSERT_TRUE(unlit->id && transparent->id && road->id && grass->id && bumpyRoad->id);
    EXPECT_EQ(unlit->id, transparent->id);
    EXPECT_EQ(road->id, grass->id);
    EXPECT_NE(road->id, bumpyRoad->id);  // the relief is lit in the surface's frame
    EXPECT_FALSE(unlit->blended);
    EXPECT_TRUE(transparent->blended);
    EXPECT_TRUE(transparent->twoSided);
    EXPECT_EQ(transparent->role, ShaderRole::Transparent);

    // Every other role and variant links a program of its own.
    std::set<uint32_t> ids;
    int asked = 0;
    for (ShaderRole role : {ShaderRole::Unlit, ShaderRole::VertexLit, ShaderRole::Lit, ShaderRole::Road,
                            ShaderRole::Tree, ShaderRole::Particle, ShaderRole::Text, ShaderRole::Cutout})
        for (bool parts : {false, true}) {
            ShaderProgram* p = library.Get(role, false, parts);
            ASSERT_NE(p->id, 0u);
            ids.insert(p->id);
            ++asked;
        }
    EXPECT_EQ(int(ids.size()), asked);
    EXPECT_EQ(library.Get(ShaderRole::Lit, true)->id, library.Get(ShaderRole::Lit, true)->id);
    EXPECT_NE(library.Get(ShaderRole::Lit, true)->id, library.Get(ShaderRole::Lit, false)->id);
}
