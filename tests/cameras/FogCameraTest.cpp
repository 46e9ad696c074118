#include <gtest/gtest.h>

#include "cameras/FogCamera.h"
#include "helpers/TestWorld.h"
#include "platform/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"

namespace {

class FogCameraTest : public WorldTest {
protected:
    ~FogCameraTest() override { RenderSettings::Reset(); }
    /// What the renderer does around one camera's image; returns the fog seen while drawing.
    static bool Render(Camera& camera) {
        for (auto& hook : camera.onPreRender) hook(camera);
        const bool fogWhileDrawing = RenderSettings::fog;
        for (auto& hook : camera.onPostRender) hook(camera);
        return fogWhileDrawing;
    }
};

TEST_F(FogCameraTest, DrawsWithoutFogAndLeavesTheScenesFogAsItWas) {
    GameObject* go = GameObject::Create("MapCamera");
    auto* camera = go->AddComponent<Camera>();
    auto* fogCamera = go->AddComponent<FogCamera>();
    for (bool sceneFog : {true, false}) {
        SCOPED_TRACE(sceneFog);
        RenderSettings::fog = sceneFog;
        EXPECT_FALSE(Render(*camera));
        // A quality level without fog stays without fog for the other cameras.
        EXPECT_EQ(RenderSettings::fog, sceneFog);
    }

    fogCamera->SetEnabled(false);
    RenderSettings::fog = true;
    EXPECT_TRUE(Render(*camera));
    fogCamera->SetEnabled(true);  // enabling again adds no second pair of hooks
    EXPECT_EQ(camera->onPreRender.size(), 1u);
    EXPECT_FALSE(Render(*camera));
}

TEST_F(FogCameraTest, ACameraThatOutlivesItDrawsWithTheScenesFog) {
    GameObject* go = GameObject::Create("MapCamera");
    auto* camera = go->AddComponent<Camera>();
    auto* fogCamera = go->AddComponent<FogCamera>();
    DestroyImmediate(fogCamera);
    RenderSettings::fog = true;
    EXPECT_TRUE(Render(*camera));
}

}  // namespace
