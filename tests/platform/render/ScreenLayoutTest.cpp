// Where a frame's pixels land and how the ground is lit: screen cameras sharing the window each
// fill their own part of it the right way up, and the ground shaders (light worked out per vertex
// or in the surface's frame) still follow the sun and a road's relief.
#include "platform/render/RenderFixture.h"

namespace {
class ScreenLayoutTest : public RenderFixture {
protected:
    void Sun(const Vector3& euler) {
        GameObject* sun = engine->CreateObject("Sun");
        sun->transform()->SetEulerAngles(euler);
        sun->AddComponent<Light>()->intensity = 1;
    }

    /// A ground material of the given role with a normal map of one tangent-space normal.
    static MaterialPtr Ground(const char* role, const Vector3& tangentNormal) {
        MaterialPtr m = MakeMaterial(Color(0.8f, 0.8f, 0.8f), role);
        const Vector3 n = Vec3::Normalize(tangentNormal) * 0.5f + Vector3(0.5f);
        m->SetTexture("_BumpMap", Texture::Create(4, 4, Color(n.x, n.y, n.z)));
        return m;
    }

    static float Brightness(const Rgb& c) { return c.r + c.g + c.b; }
};
}  // namespace

TEST_F(ScreenLayoutTest, CamerasSharingTheWindowEachFillTheirOwnPartTheRightWayUp) {
    // The lower camera sees a red cube above its centre; the upper one only its green background.
    AddShape("Cube", {0, 1.2f, 0}, MakeMaterial({1, 0, 0}));
    Camera* lower = AddCamera({0, 0, -8}, {0, 0, 0});
    lower->clearFlags = CameraClearFlags::SolidColor;
    lower->backgroundColor = Color(0, 0, 1);
    lower->rect = Vector4(0, 0, 1, 0.5f);
    Camera* upper = AddCamera({0, 100, -8}, {0, 0, 0});
    upper->clearFlags = CameraClearFlags::SolidColor;
    upper->backgroundColor = Color(0, 1, 0);
    upper->rect = Vector4(0, 0.5f, 1, 0.5f);
    upper->depth = 1;
    Render();
    const Rgb top = Mean(0, 0, 1, 0.45f), bottomEdge = Mean(0, 0.9f, 1, 1);
    EXPECT_GT(top.g, 0.9f) << "the upper camera fills the top half";
    EXPECT_LT(top.r + top.b, 0.1f);
    EXPECT_GT(bottomEdge.b, 0.9f) << "the lower camera fills the bottom half";
    const Rgb cubeSide = Mean(0.485f, 0.655f, 0.515f, 0.695f), belowCentre = Mean(0.47f, 0.82f, 0.53f, 0.9f);
    EXPECT_GT(cubeSide.r, 0.8f) << "the cube shows above the middle of the lower camera's view";
    EXPECT_LT(belowCentre.r, 0.1f) << "and not below it";
}

TEST_F(ScreenLayoutTest, GroundFacingTheSunIsBrighterThanGroundTurnedAway) {
    for (const char* role : {"Grass", "Road"}) {
        SCOPED_TRACE(role);
        engine.reset();
        engine = std::make_unique<Engine>();
        renderer = engine->GetSubsystem<RenderSystem>();
        ASSERT_TRUE(renderer->Initialize());
        renderer->SetScreenSize(width, height);
        Sun({30, -90, 0});  // from one side, 30 degrees up
        // Two flat slabs seen from above, tilted 40 degrees towards and away from the sun.
        MaterialPtr m = MakeMaterial(Color(0.8f, 0.8f, 0.8f), role);
        AddShape("Plane", {-2.5f, 0, 0}, m, Vector3(0.4f))->transform()->SetEulerAngles({0, 0, 40});
        AddShape("Plane", {2.5f, 0, 0}, m, Vector3(0.4f))->transform()->SetEulerAngles({0, 0, -40});
        Camera* cam = AddCamera({0, 12, 0}, {90, 0, 0});
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = Color::black();
        Render();
        const float left = Brightness(Mean(0.34f, 0.45f, 0.38f, 0.55f)),
                    right = Brightness(Mean(0.62f, 0.45f, 0.66f, 0.55f));
        EXPECT_GT(std::abs(left - right), 0.3f) << "the tilt towards the sun shows";
        EXPECT_GT(std::min(left, right), 0.1f) << "the side turned away still gets the ambient light";
    }
}

TEST_F(ScreenLayoutTest, ARoadsNormalMapStillShadesItsRelief) {
    Sun({30, -90, 0});
    // Three slabs side by side: the relief tilted one way, flat, and tilted the other way.
    AddShape("Plane", {-3, 0, 0}, Ground("Road", {0.6f, 0, 1}), Vector3(0.25f));
    AddShape("Plane", {0, 0, 0}, Ground("Road", {0, 0, 1}), Vector3(0.25f));
    AddShape("Plane", {3, 0, 0}, Ground("Road", {-0.6f, 0, 1}), Vector3(0.25f));
    Camera* cam = AddCamera({0, 10, 0}, {90, 0, 0});
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::black();
    Render();
    const float a = Brightness(Mean(0.28f, 0.46f, 0.33f, 0.54f)),
                flat = Brightness(Mean(0.48f, 0.46f, 0.52f, 0.54f)),
                b = Brightness(Mean(0.67f, 0.46f, 0.72f, 0.54f));
    EXPECT_GT(std::abs(a - b), 0.3f) << "relief turned towards the light is brighter than relief turned away";
    EXPECT_GT(flat, std::min(a, b) + 0.05f) << "the flat slab lies between the two";
    EXPECT_LT(flat, std::max(a, b) - 0.05f);
}
