// The track map as the player sees it: what does not move is drawn once into a backdrop, the
// riders' markers every frame, drawn on software GL.
#include <gtest/gtest.h>

#include "cameras/CameraMapFollower.h"
#include "platform/render/RenderFixture.h"
#include "platform/ui/RawImage.h"
#include "race/MotocrossUIRaceManager.h"
#include "race/MotocrossUserInfo.h"
#include "state/GameLayers.h"

namespace {

// Builds a small scene whose colours tell its parts apart: grey road, red landmark, green marker
// and black background. The layers matter as much as the colours: road and landmark are on Ground,
// the marker is on Map, and the follower treats the two differently.
class MapBackdropTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that call, so it has to be
        // checked here before the engine is used.
        if (IsSkipped() || HasFatalFailure()) return;
        // The road (a grey strip along z) and a red landmark beside it, both on the ground layer.
        AddShape("Cube", {0, 0, 0}, MakeMaterial({0.5f, 0.5f, 0.5f}), Vector3(8, 0.2f, 200))->layer =
            Layers::Ground;
        AddShape("Cube", {30, 0, 40}, MakeMaterial({0.9f, 0.1f, 0.1f}), Vector3(12, 0.2f, 12))->layer =
            Layers::Ground;
        player = engine->CreateObject("Player");
        auto* info = player->AddComponent<MotocrossUserInfo>();
        info->SetEnabled(false);
        // The marker lies above the road and covers x and z from -2 to 2, so at the origin it
        // hides the road from the camera overhead.
        marker = AddShape("Cube", {0, 2, 0}, MakeMaterial({0.1f, 0.9f, 0.1f}), Vector3(4, 0.5f, 4));
        marker->layer = Layers::Map;

        GameObject* hud = engine->CreateObject("HUD");
        manager = hud->AddComponent<MotocrossUIRaceManager>();
        manager->minimap = engine->CreateObject("Minimap")->AddComponent<RawImage>();
        manager->playerInfo = info;

        GameObject* map = engine->CreateObject("MapCamera");
        map->transform()->SetPosition({0, 250, 0});
        map->transform()->SetEulerAngles({90, 0, 0});
        camera = map->AddComponent<Camera>();
        camera->orthographic = true;
        // Half the visible height: the picture spans 120 world units, so the landmark 40 units
        // ahead is within view.
        camera->orthographicSize = 60;
        camera->nearClipPlane = 1;
        camera->farClipPlane = 450;
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = Color::black();
        camera->cullingMask = int((1u << Layers::Ground) | (1u << Layers::Map));
        follower = map->AddComponent<CameraMapFollower>();
        follower->pictureSize = 128;
    }

    // Colour of the map picture where it shows a world point on the ground.
    Rgb MapAt(float x, float z) {
        // The target texture must exist already, so a frame has to be rendered before this is
        // called.
        Texture& t = *camera->targetTexture;
        EXPECT_TRUE(renderer->ReadTexture(t));
        const Vector3 s = camera->WorldToScreenPoint(Vector3(x, 0, z), t.width, t.height);
        // Screen y counts from the bottom and pixel rows from the top. In a 128-pixel picture
        // centred on the origin, z = -30 gives a screen y of about 32 and so row 95.
        const int px = int(s.x), py = t.height - 1 - int(s.y);  // rows from the top
        EXPECT_TRUE(px >= 0 && px < t.width && py >= 0 && py < t.height) << "on the map: " << x << ", " << z;
        // A failed EXPECT does not stop the function, so the clamp keeps the read inside the
        // picture even then.
        const Color c = t.GetPixel(std::clamp(px, 0, t.width - 1), std::clamp(py, 0, t.height - 1));
        return {c.r, c.g, c.b};
    }

    GameObject* player = nullptr;
    GameObject* marker = nullptr;
    MotocrossUIRaceManager* manager = nullptr;
    Camera* camera = nullptr;
    CameraMapFollower* follower = nullptr;
};

TEST_F(MapBackdropTest, TheGroundIsDrawnOnceAndTheMarkersEveryFrame) {
    Render();
    ASSERT_NE(follower->backdrop(), nullptr);
    ASSERT_NE(camera->targetTexture, nullptr);
    EXPECT_EQ(manager->minimap->texture.get(), camera->targetTexture.get());
    Render();
    EXPECT_EQ(renderer->stats().cameras, 1) << "only the map camera draws after the first frame";

    const Rgb marked = MapAt(0, 0), road = MapAt(0, -30), landmark = MapAt(30, 40), grass = MapAt(-30, 0);
    EXPECT_GT(marked.g, 0.7f) << "the player's marker";
    EXPECT_NEAR(road.r, 0.5f, 0.05f) << "the road from the backdrop";
    EXPECT_NEAR(road.g, 0.5f, 0.05f);
    EXPECT_GT(landmark.r, 0.7f) << "the landmark right of the road and ahead";
    EXPECT_LT(landmark.g, 0.3f);
    EXPECT_LT(grass.r + grass.g + grass.b, 0.1f) << "the background colour beside the road";

    // The marker moves every frame; the backdrop stays as drawn.
    for (int frame = 1; frame <= 10; ++frame) {
        marker->transform()->SetPosition({0, 2, -2.0f * float(frame)});
        Render();
        EXPECT_EQ(renderer->stats().cameras, 1);
    }
    // After ten steps of 2 units the marker is centred on z = -20.
    EXPECT_GT(MapAt(0, -20).g, 0.7f) << "the marker where it went";
    // The road shows again at the origin, so the marker was not left behind in the backdrop.
    EXPECT_NEAR(MapAt(0, 0).g, 0.5f, 0.05f) << "the road where it was";

    // The player rides off: the map follows and turns, the backdrop with it.
    player->transform()->SetPosition({30, 0, 0});
    player->transform()->SetEulerAngles({0, 90, 0});
    for (int frame = 0; frame < 120; ++frame) Render();
    // The picture is now centred on another point and turned by 90 degrees, yet world points must
    // still match their colours. This fails if the backdrop is not shifted and turned along with
    // the map.
    EXPECT_GT(MapAt(30, 40).r, 0.7f) << "the landmark still where it lies";
    EXPECT_NEAR(MapAt(0, 30).g, 0.5f, 0.05f);

    follower->backdrop()->Render();
    Render();
    EXPECT_EQ(renderer->stats().cameras, 2) << "asked for, the backdrop draws again";
}

// TakeTurn is called once a frame and says whether the camera draws. A positive interval draws on
// the first frame and then every that many frames, while zero or a negative one draws only the
// first.
TEST(CameraRenderInterval, ATextureCameraDrawsOnItsFramesAndWhenAsked) {
    struct Case {
        int interval;
        const char* draws;  // one letter a frame: x draws, . does not
    };
    const Case cases[] = {{1, "xxxxxxx"}, {3, "x..x..x"}, {0, "x......"}, {-2, "x......"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interval);
        Camera camera;
        camera.targetTexture = Texture::CreateRenderTarget(4, 4);
        camera.renderInterval = c.interval;
        std::string seen;
        for (size_t i = 0; c.draws[i]; ++i) seen += camera.TakeTurn() ? 'x' : '.';
        EXPECT_EQ(seen, c.draws);
        camera.Render();
        // With interval 3 the eighth frame is not due, so it is the Render call that earns this
        // turn.
        EXPECT_TRUE(camera.TakeTurn()) << "asked for";
    }
    // Without a target texture the interval has no effect, even at 0.
    Camera screen;
    screen.renderInterval = 0;
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(screen.TakeTurn()) << "a screen camera draws every frame";
}

}  // namespace
