#include <functional>

#include "platform/render/Bloom.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderFixture.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/ShadowProjector.h"
#include "platform/ui/TextMesh.h"

namespace {
bool Reddish(const Rgb& c) { return c.r > 0.5f && c.g < 0.3f && c.b < 0.3f; }
bool Greenish(const Rgb& c) { return c.g > c.r + 0.1f && c.g > c.b + 0.1f; }
bool Bluish(const Rgb& c) { return c.b > c.r + 0.1f && c.b > 0.4f; }
}  // namespace

class RenderSceneTest : public RenderFixture {
protected:
    // The mean colour of a few pixels round where `cam` shows `world`.
    Rgb Around(const Camera& cam, const Vector3& world) const {
        const Vector3 s = cam.WorldToScreenPoint(world, width, height);
        const float x = s.x / float(width), y = 1 - s.y / float(height);  // read rows run downwards
        return Mean(x - 0.01f, y - 0.01f, x + 0.01f, y + 0.01f);
    }

    // A fresh world with only a grey floor.
    void FloorOnly() {
        engine.reset();
        engine = std::make_unique<Engine>();
        renderer = engine->GetSubsystem<RenderSystem>();
        EXPECT_TRUE(renderer->Initialize());
        renderer->SetScreenSize(width, height);
        AddShape("Plane", {0, 0, 0}, MakeMaterial({0.8f, 0.8f, 0.8f}), Vector3(5, 1, 5));
    }
    // A fresh world: a grey floor and a box 2.5 m over its middle; with `shadowed`, a projector
    // above the box looking down casts the box's shadow (or a round blob without `withTarget`).
    ShadowProjector* ShadowScene(bool shadowed, bool withTarget = true) {
        FloorOnly();
        GameObject* box = AddShape("Cube", {0, 2.5f, 0}, MakeMaterial({0.8f, 0.8f, 0.8f}), Vector3(0.8f));
        if (!shadowed) return nullptr;
        auto* projector =
            AddProjectorAbove(withTarget ? box->transform() : nullptr, 4, withTarget ? 2.0f : 0.6f);
        projector->opacity = 0.8f;
        return projector;
    }
};

TEST_F(RenderSceneTest, GroundCubeAndSkyShowInTheirRegions) {
    GameObject* sun = engine->CreateObject("Sun");
    sun->transform()->SetEulerAngles({50, 30, 0});
    sun->AddComponent<Light>();
    AddShape("Plane", {0, 0, 0}, MakeMaterial({0.2f, 0.7f, 0.2f}, "Lit"), Vector3(10, 1, 10));
    AddShape("Cube", {0, 1, 0}, MakeMaterial({0.9f, 0.1f, 0.1f}, "VertexLit"), Vector3(1.5f));
    AddCamera({0, 1.5f, -6}, {0, 0, 0});
    Render();
    EXPECT_TRUE(Bluish(Mean(0, 0, 1, 0.15f))) << "sky at the top";
    EXPECT_TRUE(Greenish(Mean(0, 0.85f, 1, 1))) << "ground at the bottom";
    Rgb cube = Mean(0.45f, 0.45f, 0.55f, 0.55f);
    EXPECT_GT(cube.r, cube.g + 0.2f) << "cube in the middle";
    EXPECT_GT(renderer->stats().drawCalls, 2);
}

TEST_F(RenderSceneTest, EveryShapeIsSeenFromOutsideWithBackFacesCulled) {
    struct Case {
        const char* shape;
        Vector3 cameraPos, cameraEuler;
    };
    const Case cases[] = {
        {"Cube", {0, 0, -4}, {0, 0, 0}},        {"Cube", {0, 4, 0}, {90, 0, 0}},
        {"Cube", {4, 0, 0}, {0, -90, 0}},       {"Sphere", {0, 0, -4}, {0, 0, 0}},
        {"SmallSphere", {0, 0, -4}, {0, 0, 0}}, {"Cylinder", {0, 0, -5}, {0, 0, 0}},
        {"Cylinder", {0, 5, 0}, {90, 0, 0}},    {"Capsule", {0, 0, -5}, {0, 0, 0}},
        {"Plane", {0, 8, 0}, {90, 0, 0}},       {"Quad", {0, 0, -3}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shape) + " seen from " + std::to_string(c.cameraPos.x) + "," +
                     std::to_string(c.cameraPos.y) + "," + std::to_string(c.cameraPos.z));
        engine.reset();
        engine = std::make_unique<Engine>();
        renderer = engine->GetSubsystem<RenderSystem>();
        ASSERT_TRUE(renderer->Initialize());
        renderer->SetScreenSize(width, height);
        AddShape(c.shape, {0, 0, 0}, MakeMaterial({1, 0, 0}));
        Camera* cam = AddCamera(c.cameraPos, c.cameraEuler);
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = Color(0, 0, 1);
        Render();
        EXPECT_TRUE(Reddish(Mean(0.48f, 0.48f, 0.52f, 0.52f)));
    }
}

TEST_F(RenderSceneTest, ImageIsNotMirrored) {
    // Red at +x (right), green at +y (up), seen by a camera looking along +z.
    AddShape("Cube", {2, 0, 0}, MakeMaterial({1, 0, 0}));
    AddShape("Cube", {0, 1.5f, 0}, MakeMaterial({0, 1, 0}));
    Camera* cam = AddCamera({0, 0, -6}, {0, 0, 0});
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::black();
    Render();
    EXPECT_TRUE(Reddish(Mean(0.68f, 0.45f, 0.76f, 0.55f)));
    EXPECT_LT(Mean(0.2f, 0.45f, 0.3f, 0.55f).r, 0.05f);
    EXPECT_GT(Mean(0.46f, 0.22f, 0.54f, 0.32f).g, 0.8f);
    EXPECT_LT(Mean(0.46f, 0.65f, 0.54f, 0.75f).g, 0.05f);
}

TEST_F(RenderSceneTest, MaterialChangeIsSeenByEveryRendererSharingIt) {
    MaterialPtr shared = MakeMaterial({1, 0, 0});
    AddShape("Cube", {-1.5f, 0, 0}, shared);
    AddShape("Cube", {1.5f, 0, 0}, shared);
    Camera* cam = AddCamera({0, 0, -6}, {0, 0, 0});
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::black();
    Render();
    EXPECT_TRUE(Reddish(Mean(0.25f, 0.45f, 0.35f, 0.55f)));
    EXPECT_TRUE(Reddish(Mean(0.65f, 0.45f, 0.75f, 0.55f)));
    shared->color = Color(0, 0, 1);
    Render();
    EXPECT_TRUE(Bluish(Mean(0.25f, 0.45f, 0.35f, 0.55f)));
    EXPECT_TRUE(Bluish(Mean(0.65f, 0.45f, 0.75f, 0.55f)));
}

TEST_F(RenderSceneTest, AFrameShownLateReachesTheWindowOnlyWhenShown) {
    // The window loop draws each frame after its update and shows it after the next one's.
    auto material = MakeMaterial({1, 0, 0});
    AddShape("Cube", {0, 0, 0}, material);
    Camera* cam = AddCamera({0, 0, -4}, {0, 0, 0});
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(0, 0, 1);
    Render();
    EXPECT_TRUE(Reddish(Mean(0.45f, 0.45f, 0.55f, 0.55f))) << "shown at once by default";
    renderer->SetShowFramesLate(true);
    material->color = Color(0, 1, 0);
    auto centre = [&] {
        EXPECT_TRUE(renderer->ReadScreen(pixels, width, height));
        return Mean(0.45f, 0.45f, 0.55f, 0.55f);
    };
    engine->Frame(1 / 60.0f);
    EXPECT_TRUE(Reddish(centre())) << "the engine's frame no longer draws";
    renderer->RenderFrame();
    EXPECT_TRUE(Reddish(centre())) << "drawn but not yet shown";
    renderer->ShowFrame();
    EXPECT_TRUE(Greenish(centre())) << "shown";
}

TEST_F(RenderSceneTest, CameraRendersIntoATextureThatAMaterialShows) {
    AddShape("Cube", {100, 0, 0}, MakeMaterial({1, 0, 0}));
    GameObject* rtCamObject = engine->CreateObject("RT Camera");
    rtCamObject->transform()->SetPosition({100, 0, -3});
    Camera* rtCam = rtCamObject->AddComponent<Camera>();
    rtCam->clearFlags = CameraClearFlags::SolidColor;
    rtCam->backgroundColor = Color(0, 1, 0);
    rtCam->targetTexture = Texture::CreateRenderTarget(64, 64);

    auto screenMat = MakeMaterial(Color::white());
    screenMat->SetTexture("_MainTex", rtCam->targetTexture);
    AddShape("Quad", {0, 0, 0}, screenMat, Vector3(4, 4, 1));
    Camera* cam = AddCamera({0, 0, -3}, {0, 0, 0});
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::black();
    cam->depth = -5;  // lower than the texture camera, which must still render first
    Render();

    ASSERT_TRUE(renderer->ReadTexture(*rtCam->targetTexture));
    Color centre = rtCam->targetTexture->GetPixel(32, 32), corner = rtCam->targetTexture->GetPixel(2, 2);
    EXPECT_GT(centre.r, 0.8f);
    EXPECT_GT(corner.g, 0.8f);
    EXPECT_TRUE(Reddish(Mean(0.47f, 0.47f, 0.53f, 0.53f))) << "the quad shows the cube";
    EXPECT_TRUE(Greenish(Mean(0.36f, 0.2f, 0.4f, 0.25f))) << "and the texture camera's background";
}

TEST_F(RenderSceneTest, FogTintsDistantObjectsUnlessTheCameraRendersWithoutIt) {
    RenderSettings::fog = true;
    RenderSettings::fogMode = FogMode::Linear;
    RenderSettings::fogStartDistance = 5;
    RenderSettings::fogEndDistance = 40;
    RenderSettings::fogColor = Color(1, 1, 1);
    AddShape("Cube", {0, 0, 35}, MakeMaterial({1, 0, 0}), Vector3(10));
    Camera* cam = AddCamera({0, 0, 0}, {0, 0, 0});
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::black();
    Render();
    Rgb fogged = Mean(0.45f, 0.45f, 0.55f, 0.55f);
    EXPECT_GT(fogged.g, 0.5f);
    cam->renderFog = false;
    Render();
    EXPECT_TRUE(Reddish(Mean(0.45f, 0.45f, 0.55f, 0.55f)));
}

TEST_F(RenderSceneTest, PreRenderHookCanSwitchFogForOneCamera) {
    RenderSettings::fog = true;
    RenderSettings::fogStartDistance = 0;
    RenderSettings::fogEndDistance = 1;
    RenderSettings::fogColor = Color(1, 1, 1);
    AddShape("Cube", {0, 0, 5}, MakeMaterial({1, 0, 0}), Vector3(3));
    Camera* cam = AddCamera({0, 0, 0}, {0, 0, 0});
    cam->onPreRender.push_back([](Camera&) { RenderSettings::fog = false; });
    cam->onPostRender.push_back([](Camera&) { RenderSettings::fog = true; });
    Render();
    EXPECT_TRUE(Reddish(Mean(0.45f, 0.45f, 0.55f, 0.55f)));
    EXPECT_TRUE(RenderSettings::fog);
}

TEST_F(RenderSceneTest, FarClipHidesObjectsBeyondIt) {
    AddShape("Cube", {0, 0, 50}, MakeMaterial({1, 0, 0}), Vector3(10));
    Camera* cam = AddCamera({0, 0, 0}, {0, 0, 0});
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::black();
    Render();
    EXPECT_TRUE(Reddish(Mean(0.45f, 0.45f, 0.55f, 0.55f)));
    cam->farClipPlane = 30;
    Render();
    EXPECT_LT(Mean(0.45f, 0.45f, 0.55f, 0.55f).r, 0.05f);
    EXPECT_GE(renderer->stats().culled, 1);
}

TEST_F(RenderSceneTest, DropShadowDarkensTheGroundBelowItsTarget) {
    for (bool withTarget : {true, false}) {
        SCOPED_TRACE(withTarget ? "silhouette of the target" : "round blob");
        ShadowScene(true, withTarget);
        AddCamera({0, 6, -6}, {45, 0, 0});  // looks at the origin, below the box
        Render();
        float shaded = Mean(0.485f, 0.485f, 0.515f, 0.515f).r;
        float lit = Mean(0.1f, 0.485f, 0.2f, 0.515f).r;
        EXPECT_LT(shaded, lit - 0.2f);
    }
}

TEST_F(RenderSceneTest, ADropShadowFallsForEveryViewOfItsBox) {
    // The decal covers only its box's outline on screen: seen from outside, from inside the box,
    // and by an orthographic camera the shadow under the target must still be there, whether the
    // decal tests the depth it reads (where GL defines that) or shades its whole outline.
    struct Case {
        const char* name;
        Vector3 position, euler;
        bool orthographic;
    };
    const Case cases[] = {
        {"from above and behind", {0, 6, -6}, {45, 0, 0}, false},
        {"from inside the box", {0.1f, 1.2f, 0.1f}, {90, 0, 0}, false},
        {"orthographic", {0, 6, -6}, {45, 0, 0}, true},
        {"orthographic from the side", {-6, 6, 0}, {45, 90, 0}, true},
    };
    for (const Case& c : cases)
        for (bool depthTest : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (depthTest ? ", depth tested" : ", whole outline"));
            float centre[2] = {};
            for (bool shadowed : {false, true}) {
                ShadowScene(shadowed);
                renderer->SetShadowDepthTest(depthTest);
                Camera* cam = AddCamera(c.position, c.euler);
                cam->orthographic = c.orthographic;
                cam->orthographicSize = 3;
                Render();
                centre[shadowed] = Mean(0.49f, 0.49f, 0.51f, 0.51f).r;
            }
            EXPECT_LT(centre[1], centre[0] - 0.3f) << "the ground under the target is in its shadow";
        }
}

TEST_F(RenderSceneTest, AFlatCardCastsFromTheSideTheLightSeesOrFromBothWhenDrawnFromBoth) {
    // A one-sided card is seen by its shadow's projector as a camera sees it; a cut-out card is
    // drawn from both sides, and so casts from both.
    struct Case {
        const char* name;
        const char* shader;
        float tilt;
        bool casts;
    };
    const Case cases[] = {
        {"lit card facing the light", "Lit", 0, true},
        {"lit card facing away", "Lit", 180, false},
        {"cut-out card facing the light", "Cutout", 0, true},
        {"cut-out card facing away", "Cutout", 180, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float centre[2] = {};
        for (bool shadowed : {false, true}) {
            FloorOnly();
            GameObject* card =
                AddShape("Plane", {0, 2.5f, 0}, MakeMaterial({0.8f, 0.8f, 0.8f}, c.shader), Vector3(0.08f));
            card->transform()->SetEulerAngles({c.tilt, 0, 0});
            if (shadowed) AddProjectorAbove(card->transform(), 4, 2.0f)->opacity = 0.8f;
            AddCamera({0, 6, -6}, {45, 0, 0});
            Render();
            centre[shadowed] = Mean(0.49f, 0.49f, 0.51f, 0.51f).r;
        }
        if (c.casts)
            EXPECT_LT(centre[1], centre[0] - 0.3f) << "the floor under the card is in its shadow";
        else
            EXPECT_NEAR(centre[1], centre[0], 0.02f) << "the floor under the card is lit";
    }
}

TEST_F(RenderSceneTest, NoDropShadowFallsOnItsCasterNorOnWhatTakesNoShadows) {
    // The casters are drawn after the decals or, where the decals test the depth they read,
    // before them with their pixels marked. Either way the box that casts and a block under it
    // that takes no shadows keep their colour, while the floor beside the block darkens.
    for (bool depthTest : {true, false}) {
        SCOPED_TRACE(depthTest ? "casters before the decals" : "casters after the decals");
        Rgb box[2], block[2], floor[2];
        for (bool shadowed : {false, true}) {
            ShadowScene(shadowed);
            renderer->SetShadowDepthTest(depthTest);
            GameObject* under =
                AddShape("Cube", {0, 0.3f, 0}, MakeMaterial({0.8f, 0.8f, 0.8f}), Vector3(0.4f));
            under->GetComponent<MeshRenderer>()->receiveShadows = false;
            Camera* cam = AddCamera({0, 6, -6}, {45, 0, 0});
            Render();
            box[shadowed] = Around(*cam, {0, 2.5f, -0.4f});  // the faces toward the camera
            block[shadowed] = Around(*cam, {0, 0.3f, -0.2f});
            floor[shadowed] = Around(*cam, {0.3f, 0, 0.3f});
        }
        EXPECT_LT(floor[1].r, floor[0].r - 0.2f) << "the floor beside the block is in the shadow";
        EXPECT_NEAR(box[1].r, box[0].r, 0.03f) << "the caster";
        EXPECT_NEAR(block[1].r, block[0].r, 0.03f) << "the block that takes no shadows";
    }
}

TEST_F(RenderSceneTest, ADropShadowFallsInACamerasPictureAndOnTheScreenAlike) {
    // The silhouettes are drawn once a frame by the first view to cast them: a camera drawing
    // into a texture before the screen, or the screen's view after its opaque pass.
    for (bool screenToo : {false, true}) {
        SCOPED_TRACE(screenToo ? "a picture, then the screen" : "a picture alone");
        ShadowScene(true);
        GameObject* pictureCamera = engine->CreateObject("Picture Camera");
        pictureCamera->transform()->SetPosition({0, 6, -6});
        pictureCamera->transform()->SetEulerAngles({45, 0, 0});
        Camera* picture = pictureCamera->AddComponent<Camera>();
        picture->targetTexture = Texture::CreateRenderTarget(64, 64);
        if (screenToo) AddCamera({0, 6, -6}, {45, 0, 0});
        Render();
        ASSERT_TRUE(renderer->ReadTexture(*picture->targetTexture));
        const float shaded = picture->targetTexture->GetPixel(32, 32).r;
        const float lit = picture->targetTexture->GetPixel(10, 32).r;
        EXPECT_LT(shaded, lit - 0.2f) << "the picture shows the shadow";
        EXPECT_GT(picture->targetTexture->GetPixel(40, 32).r, lit - 0.1f)
            << "of the box's outline (a metre beside it the ground is lit), not a round blob";
        if (screenToo) {
            EXPECT_LT(Mean(0.485f, 0.485f, 0.515f, 0.515f).r, Mean(0.1f, 0.485f, 0.2f, 0.515f).r - 0.2f)
                << "and so does the screen";
        }
    }
}

TEST_F(RenderSceneTest, AFarShadowIsDrawnFromFewerTexelsWithoutFlickeringBetweenSizes) {
    ShadowScene(true);
    Camera* cam = AddCamera({0, 6, -6}, {45, 0, 0});
    Render();
    const int near = renderer->stats().shadowTexels;
    EXPECT_EQ(near, 128 * 128) << "a shadow seen up close gets the texels its projector asks for";
    EXPECT_LT(Mean(0.485f, 0.485f, 0.515f, 0.515f).r, Mean(0.1f, 0.485f, 0.2f, 0.515f).r - 0.2f);
    // Backing away along the line of sight, then coming back: every size is a power of two, the
    // texels only fall on the way out and only rise on the way in, and a camera moving to and fro
    // by half a metre anywhere on the way does not switch the size back and forth.
    const Vector3 back = cam->transform()->forward() * -1.0f;
    auto texelsAt = [&](float metres) {
        cam->transform()->SetPosition(Vector3(0, 2.5f, 0) + back * metres);
        Render();
        return renderer->stats().shadowTexels;
    };
    int last = near;
    for (float d = 8.5f; d <= 60; d += 0.5f) {
        const int texels = texelsAt(d);
        EXPECT_LE(texels, last) << d << " m";
        const int side = int(std::lround(std::sqrt(float(texels))));
        EXPECT_TRUE(side >= 32 && (side & (side - 1)) == 0) << side;
        EXPECT_EQ(texelsAt(d - 0.5f), texels) << "a step back toward the shadow at " << d << " m";
        EXPECT_EQ(texelsAt(d), texels) << "and out again at " << d << " m";
        last = texels;
    }
    EXPECT_EQ(last, 32 * 32) << "a shadow 60 m away is drawn from the fewest texels";
    for (float d = 60; d >= 8.5f; d -= 0.5f) {
        const int texels = texelsAt(d);
        EXPECT_GE(texels, last) << d << " m";
        last = texels;
    }
    EXPECT_EQ(last, near) << "and from all of them again up close";
}

TEST_F(RenderSceneTest, AShadowOutOfSightIsNeitherDrawnNorCast) {
    AddShape("Plane", {0, 0, 0}, MakeMaterial({0.8f, 0.8f, 0.8f}), Vector3(5, 1, 5));
    GameObject* box = AddShape("Cube", {0, 2.5f, 0}, MakeMaterial({0.8f, 0.8f, 0.8f}), Vector3(0.8f));
    AddProjectorAbove(box->transform(), 4, 2.0f);
    Camera* cam = AddCamera({0, 6, -6}, {45, 0, 0});
    Render();
    const int inSight = renderer->stats().drawCalls;
    cam->transform()->SetEulerAngles({45, 180, 0});  // turned away from the box and its shadow
    Render();
    EXPECT_EQ(renderer->stats().drawCalls, inSight - 3) << "no box, no silhouette, no decal";
    cam->transform()->SetEulerAngles({45, 0, 0});
    Render();
    EXPECT_EQ(renderer->stats().drawCalls, inSight) << "in sight again";
}

TEST_F(RenderSceneTest, AShadowThatFollowsTheLightFallsAwayFromALowSun) {
    GameObject* sun = engine->CreateObject("Sun");
    sun->transform()->SetEulerAngles({35, 90, 0});  // low, shining toward +x
    sun->AddComponent<Light>();
    AddShape("Plane", {0, 0, 0}, MakeMaterial({0.8f, 0.8f, 0.8f}), Vector3(5, 1, 5));
    GameObject* box = AddShape("Cube", {0, 1.2f, 0}, MakeMaterial({0.8f, 0.8f, 0.8f}), Vector3(0.6f));
    auto* projector = AddProjectorAbove(box->transform(), 5, 2.0f);  // would look straight down
    projector->opacity = 0.8f;
    projector->followLight = true;
    AddCamera({0, 9, 0}, {90, 0, 0});  // straight down on the origin, +x to the right
    Render();
    // The box stands 1.2 m up: a 35-degree sun throws its shadow about 1.7 m toward +x.
    const float downwind = Mean(0.6f, 0.48f, 0.64f, 0.52f).r;
    const float upwind = Mean(0.36f, 0.48f, 0.4f, 0.52f).r;
    EXPECT_LT(downwind, upwind - 0.2f) << "the shadow lies on the side away from the sun";
}

TEST_F(RenderSceneTest, BloomBrightensTheSurroundingsOfBrightObjects) {
    AddShape("Cube", {0, 0, 0}, MakeMaterial({1, 1, 1}));
    Camera* cam = AddCamera({0, 0, -6}, {0, 0, 0});
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::black();
    Render();
    float plain = Mean(0.40f, 0.45f, 0.43f, 0.55f).r;
    Bloom* bloom = cam->gameObject()->AddComponent<Bloom>();
    bloom->intensity = 1.5f;
    bloom->threshold = 0.5f;
    Render();
    float glowing = Mean(0.40f, 0.45f, 0.43f, 0.55f).r;
    EXPECT_GT(glowing, plain + 0.03f);
    bloom->SetEnabled(false);
    Render();
    EXPECT_NEAR(Mean(0.40f, 0.45f, 0.43f, 0.55f).r, plain, 0.01f);
}

TEST_F(RenderSceneTest, WorldTextFacesTheCameraThatLooksAlongItsForward) {
    GameObject* go = engine->CreateObject("Countdown");
    go->transform()->SetPosition({0, 0, 5});
    auto* text = go->AddComponent<TextMesh>();
    text->text = "<color=#ff0000>HH</color><color=#00ff00>HH</color>";
    text->fontSize = 20;
    text->characterSize = 0.1f;  // two units high
    text->anchor = TextAnchor::MiddleCenter;
    Camera* cam = AddCamera({0, 0, 0}, {0, 0, 0});
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::black();
    Render();
    // Read left to right: the first (red) half on the left of the object, the green half on its right.
    Rgb left = Mean(0.25f, 0.4f, 0.5f, 0.6f), right = Mean(0.5f, 0.4f, 0.75f, 0.6f);
    EXPECT_GT(left.r, 0.1f);
    EXPECT_LT(left.g, 0.02f);
    EXPECT_GT(right.g, 0.1f);
    EXPECT_LT(right.r, 0.02f);
    EXPECT_LT(Mean(0.0f, 0.0f, 0.2f, 0.2f).g, 0.01f);
}

// A world text's glyphs are kept between frames; each change of what it shows is drawn at once.
TEST_F(RenderSceneTest, AWorldTextShowsEachChangeInTheNextFrame) {
    GameObject* go = engine->CreateObject("Board");
    go->transform()->SetPosition({0, 0, 5});
    auto* text = go->AddComponent<TextMesh>();
    text->fontSize = 20;
    text->characterSize = 0.1f;
    text->richText = false;
    Camera* cam = AddCamera({0, 0, 0}, {0, 0, 0});
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::black();
    struct Step {
        const char* what;
        std::function<void()> change;
        std::function<bool(const Rgb& middle, const Rgb& right)> shows;
    };
    const std::vector<Step> steps = {
        {"red text", [&] { text->text = "HHHH", text->color = Color(1, 0, 0); },
         [](const Rgb& m, const Rgb&) { return m.r > 0.1f && m.g < 0.02f; }},
        {"the colour", [&] { text->color = Color(0, 1, 0); },
         [](const Rgb& m, const Rgb&) { return m.g > 0.1f && m.r < 0.02f; }},
        {"the words", [&] { text->text = "<color=#0000ff>HHHH</color>", text->richText = true; },
         [](const Rgb& m, const Rgb&) { return m.b > 0.1f && m.g < 0.02f; }},
        {"the anchor", [&] { text->anchor = TextAnchor::MiddleLeft; },
         [](const Rgb& m, const Rgb& r) { return r.b > 0.1f && m.b < r.b; }},
        {"no text", [&] { text->text.clear(); },
         [](const Rgb& m, const Rgb& r) { return m.b < 0.01f && r.b < 0.01f; }},
    };
    for (const Step& step : steps) {
        step.change();
        Render();
        EXPECT_TRUE(step.shows(Mean(0.45f, 0.45f, 0.5f, 0.55f), Mean(0.6f, 0.45f, 0.7f, 0.55f))) << step.what;
    }
}

TEST_F(RenderSceneTest, LowerRenderScaleStillFillsTheScreen) {
    AddShape("Cube", {2, 0, 0}, MakeMaterial({1, 0, 0}));
    Camera* cam = AddCamera({0, 0, -6}, {0, 0, 0});
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(0, 0, 1);
    renderer->SetRenderScale(0.5f);
    Render();
    EXPECT_TRUE(Reddish(Mean(0.68f, 0.45f, 0.76f, 0.55f))) << "the cube stays where it was";
    EXPECT_TRUE(Bluish(Mean(0.0f, 0.8f, 0.1f, 1.0f))) << "the corners are covered too";
    EXPECT_TRUE(Bluish(Mean(0.9f, 0.0f, 1.0f, 0.1f)));
}

// Drawn textures keep only their GL copy; their pixels come back from the file when asked for,
// and a texture whose pixels were read again still draws.
TEST_F(RenderSceneTest, DrawnFileTextureCanStillBeReadAndDrawn) {
    auto drawn = Resources::Load<Texture>("textures/Ground/grass.png");
    ASSERT_TRUE(drawn);
    Texture fresh;
    fresh.path = drawn->path;
    ASSERT_TRUE(fresh.LoadPixels());
    auto material = MakeMaterial(Color::white());
    material->SetTexture("_MainTex", drawn);
    AddShape("Quad", {0, 0, 0}, material, Vector3(4, 4, 1));
    Camera* cam = AddCamera({0, 0, -3}, {0, 0, 0});
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(1, 0, 1);
    Render();
    const Rgb first = Mean(0.4f, 0.4f, 0.6f, 0.6f);
    EXPECT_GT(first.g, first.b) << "grass is drawn, not the background";

    ASSERT_TRUE(drawn->LoadPixels());
    ASSERT_EQ(drawn->width, fresh.width);
    for (int y = 0; y < fresh.height; y += 37)
        for (int x = 0; x < fresh.width; x += 29) {
            const Color a = drawn->GetPixel(x, y), b = fresh.GetPixel(x, y);
            ASSERT_NEAR(a.r, b.r, 1e-6f) << x << "," << y;
            ASSERT_NEAR(a.g, b.g, 1e-6f) << x << "," << y;
        }
    Render();
    const Rgb again = Mean(0.4f, 0.4f, 0.6f, 0.6f);
    EXPECT_NEAR(again.g, first.g, 0.02f);
    EXPECT_NEAR(again.r, first.r, 0.02f);
}

// A large picture nothing draws for a while leaves the GPU; shown again, it is read from its file.
TEST_F(RenderSceneTest, LargeTextureLongUnseenDrawsAgain) {
    auto picture = Resources::Load<Texture>("textures/Props/dressing.png");
    ASSERT_TRUE(picture);
    auto material = MakeMaterial(Color::white());
    material->SetTexture("_MainTex", picture);
    GameObject* quad = AddShape("Quad", {0, 0, 0}, material, Vector3(4, 4, 1));
    Camera* cam = AddCamera({0, 0, -3}, {0, 0, 0});
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(1, 0, 1);
    Render();
    const Rgb shown = Mean(0.3f, 0.3f, 0.7f, 0.7f);
    ASSERT_GT(shown.g, 0.1f) << "the picture covers the magenta background";
    quad->SetActive(false);
    for (int i = 0; i < 700; ++i) engine->Frame(1 / 60.0f);
    Render();
    const Rgb hidden = Mean(0.3f, 0.3f, 0.7f, 0.7f);
    EXPECT_GT(hidden.r, 0.95f);
    EXPECT_GT(hidden.b, 0.95f);
    quad->SetActive(true);
    Render();
    const Rgb again = Mean(0.3f, 0.3f, 0.7f, 0.7f);
    EXPECT_NEAR(again.r, shown.r, 0.02f);
    EXPECT_NEAR(again.g, shown.g, 0.02f);
    EXPECT_NEAR(again.b, shown.b, 0.02f);
}

// A renderer's textures go up in the frame it is enabled, not in the frame it first comes into
// view: decoding and uploading then would stall a frame mid-race. Once up, a file texture's own
// copy of the pixels is let go, which is what this looks for.
TEST_F(RenderSceneTest, TexturesGoUpBeforeTheirRendererComesIntoView) {
    auto picture = Resources::Load<Texture>("textures/Ground/grass.png");
    ASSERT_TRUE(picture);
    ASSERT_TRUE(picture->LoadPixels());
    auto material = MakeMaterial(Color::white());
    material->SetTexture("_MainTex", picture);
    Camera* cam = AddCamera({0, 0, -3}, {0, 0, 0});
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(1, 0, 1);
    AddShape("Quad", {0, 0, -10}, material, Vector3(4, 4, 1));  // behind the camera
    Render();
    const Rgb background = Mean(0.3f, 0.3f, 0.7f, 0.7f);
    ASSERT_GT(background.b, 0.95f) << "the quad is out of view";
    EXPECT_FALSE(picture->loaded) << "its texture is already on the GPU";
}

// A cloud of blue puffs in the middle of the view: a camera shows it only when it draws the
// cloud's layer, and one looking away does not even send it.
TEST_F(RenderSceneTest, ParticlesShowOnlyToCamerasThatDrawTheirLayerAndSeeThem) {
    GameObject* cloud = engine->CreateObject("Puffs");
    cloud->layer = 5;
    auto* ps = cloud->AddComponent<ParticleSystem>();
    ps->emissionRate = 0;
    ps->startSpeed = 0;
    ps->gravityModifier = 0;
    ps->radius = 0;
    ps->startSize = 3;
    ps->startLifetime = 4;
    ps->startColor = Color(0, 0, 1, 1);
    ps->Emit(40);
    ps->Simulate(0.5f);  // past the fade-in
    Camera* cam = AddCamera({0, 0, -3}, {0, 0, 0});
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(1, 0, 0);
    Render();
    ASSERT_TRUE(Bluish(Mean(0.45f, 0.45f, 0.55f, 0.55f))) << "the cloud is drawn";
    const int withCloud = renderer->stats().drawCalls;

    cam->cullingMask = ~(1 << 5);
    Render();
    EXPECT_TRUE(Reddish(Mean(0.45f, 0.45f, 0.55f, 0.55f)))
        << "a camera without the layer shows the background";
    EXPECT_LT(renderer->stats().drawCalls, withCloud);

    cam->cullingMask = ~0;
    cam->transform()->SetEulerAngles({0, 180, 0});  // the cloud behind it
    Render();
    EXPECT_LT(renderer->stats().drawCalls, withCloud) << "a cloud out of view is not drawn";
}
