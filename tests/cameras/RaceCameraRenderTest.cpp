// The chase camera, a rider's shadow and the quality levels as the player sees them, drawn on
// software GL.
#include <gtest/gtest.h>

#include "bike/MotocrossController.h"
#include "cameras/CameraController.h"
#include "cameras/FollowOffset.h"
#include "helpers/TestWorld.h"
#include "platform/Files.h"
#include "platform/PlayerPrefs.h"
#include "platform/render/RenderFixture.h"
#include "state/QualityData.h"
#include "state/QualityManager.h"
#include "state/TrackProperties.h"

namespace {

// Renders a hovering bike, the ground, a distant red wall, the chase camera rig and a drop shadow,
// then samples colours from the picture. BuildScene places the objects, ShowLevel applies a
// quality level and draws, and At reads the colour around a world point.
class RaceCameraRenderTest : public RenderFixture {
protected:
    void SetUp() override {
        // The data directory is switched to the temporary one before the preferences are reloaded
        // and the engine starts, so saved settings from elsewhere cannot decide the quality level.
        Files::SetDataDir(data.path());
        PlayerPrefs::Reload();
        RenderFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        BuildScene();
    }
    void TearDown() override {
        RenderFixture::TearDown();
        Resources::Clear();  // the gear materials were re-shaded
        // These static pointers outlive a single test, so they are cleared to keep the next scene
        // from finding objects of this one.
        CameraController::instance = nullptr;
        QualityManager::instance = nullptr;
        QualityData::instance = nullptr;
        TrackProperties::instance = nullptr;
        PlayerPrefs::Reload();
    }

    void BuildScene() {
        RenderSettings::fogEndDistance = 5000;  // the far wall must not vanish in fog
        GameObject* sun = engine->CreateObject("Sun");
        sun->transform()->SetEulerAngles({50, 30, 0});
        sun->AddComponent<Light>();
        AddShape("Plane", {0, 0, 0}, MakeMaterial({0.35f, 0.55f, 0.25f}, "Lit"), Vector3(100, 1, 100));
        // Unlit, so its red does not depend on the sun and any change in it comes from distance or
        // fog.
        wall = AddShape("Cube", {0, 20, 450}, MakeMaterial({0.9f, 0.1f, 0.1f}, "Unlit"), Vector3(400, 40, 1));

        // The bike wears the shared gear material that the quality levels re-shade.
        bike = AddShape("Cube", {0, 1.2f, 0}, nullptr, Vector3(0.8f, 1, 2));
        bike->GetComponent<MeshRenderer>()->SetMaterial("Bikes/Bike");
        auto* controller = bike->AddComponent<MotocrossController>();
        controller->SetEnabled(false);
        controller->maxSpeed = 100;

        GameObject* rig = Instantiate(Resources::LoadTemplate("cameras/CameraRig"));
        // A failure leaves BuildScene at once, and since it happens during SetUp, the test body is
        // not run with a null camera.
        ASSERT_NE(rig, nullptr);
        rig->transform()->SetPosition({0, 0, -40});  // the rig catches up from behind
        CameraController::SetTarget(bike->transform(), controller);
        camera = rig->transform()->GetChild(0)->gameObject()->GetComponent<Camera>();

        shadows = engine->CreateObject("Shadows")->transform();
        GameObject* shadow = Instantiate(Resources::LoadTemplate("cameras/Shadow"), shadows);
        shadow->transform()->SetPosition({0, 6, 0});
        auto* follower = shadow->GetComponent<FollowOffset>();
        follower->target = bike->transform();
        // SetOffset takes no arguments, so the shadow's position and its target must both be set
        // before it is called.
        follower->SetOffset();

        auto* track = engine->CreateObject("TrackProperties")->AddComponent<TrackProperties>();
        track->shadowContainer = shadows;
        manager = QualityManager::Instance();
    }

    /// Mean colour of a small square around a world point's place on the screen.
    Rgb At(const Vector3& world, float half = 0.02f) const {
        const Vector3 s = camera->WorldToScreenPoint(world, width, height);
        // Screen y counts up from the bottom while Mean takes fractions from the top, hence the
        // flip. A point a quarter of the way up gives y = 0.75, and the default square then spans
        // 0.73 to 0.77.
        const float x = s.x / float(width), y = 1 - s.y / float(height);
        return Mean(x - half, y - half, x + half, y + half);
    }
    void ShowLevel(int level) {
        manager->ForceUpdateQuality(level);
        Render();
    }

    TempDir data;
    GameObject* bike = nullptr;
    GameObject* wall = nullptr;
    Camera* camera = nullptr;
    Transform* shadows = nullptr;
    QualityManager* manager = nullptr;
};

TEST_F(RaceCameraRenderTest, TheChaseCameraSettlesBehindTheBikeAndKeepsItInView) {
    // Two seconds of frames without drawing let the rig catch up from 40 units behind.
    for (int i = 0; i < 120; ++i) engine->Frame(1 / 60.0f);
    ShowLevel(3);
    const Vector3 onScreen = camera->WorldToScreenPoint(bike->transform()->position(), width, height);
    EXPECT_NEAR(onScreen.x / float(width), 0.5f, 0.02f) << "centred across";
    EXPECT_GT(onScreen.y / float(height), 0.2f) << "in the lower part of the picture, not off it";
    EXPECT_LT(onScreen.y / float(height), 0.5f);
    // The z of a screen point is its depth along the view direction. It comes close to the
    // straight distance only if the bike lies near the middle of the view.
    EXPECT_NEAR(onScreen.z, Vec3::Distance(camera->transform()->position(), bike->transform()->position()),
                0.5f);
    const Rgb body = At(bike->transform()->position());
    EXPECT_GT(body.b, body.r + 0.2f) << "the bike's blue livery is seen";
}

TEST_F(RaceCameraRenderTest, LevelsDifferInViewDistanceShadowsShadingAndPostProcessing) {
    for (int i = 0; i < 120; ++i) engine->Frame(1 / 60.0f);
    // The ground under the bike's tail, seen through the gap below the hovering bike.
    const Vector3 shadowSpot = bike->transform()->position() - Vector3(0, 1.2f, 0.6f);

    ShowLevel(0);
    const Rgb wallLow = At(wall->transform()->position() - Vector3(0, 10, 0));
    // A smaller square than usual keeps the sample within the narrow gap.
    const Rgb groundLow = At(shadowSpot, 0.015f);
    const Rgb bodyLow = At(bike->transform()->position());

    ShowLevel(5);
    const Rgb wallHigh = At(wall->transform()->position() - Vector3(0, 10, 0));
    const Rgb groundHigh = At(shadowSpot, 0.015f);
    const Rgb bodyHigh = At(bike->transform()->position());

    // Red must not stand out from green here, because a visible wall would be strongly red.
    EXPECT_LT(wallLow.r, wallLow.g + 0.2f)
        << "at the lowest level the far wall lies beyond the view distance";
    EXPECT_GT(wallHigh.r, wallHigh.g + 0.3f) << "at the highest level it is seen";
    EXPECT_LT(groundHigh.g, groundLow.g - 0.05f) << "the drop shadow darkens the ground only with shadows on";
    const float shadingChange = std::abs(bodyHigh.r - bodyLow.r) + std::abs(bodyHigh.g - bodyLow.g);
    EXPECT_GT(shadingChange, 0.03f) << "lit and unlit bike material look different";

    ShowLevel(4);  // the same but without post-processing
    // The bottom left corner, as rows count from the top. The "Top" in the name below means the
    // highest quality level, not the place in the picture.
    const Rgb cornerMid = Mean(0, 0.9f, 0.05f, 1);
    ShowLevel(5);
    const Rgb cornerTop = Mean(0, 0.9f, 0.05f, 1);
    EXPECT_NE(cornerTop.g, cornerMid.g) << "post-processing changes the picture at the top level";
}

}  // namespace
