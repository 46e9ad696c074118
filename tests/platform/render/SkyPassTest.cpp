// The sky drawn from a scene's description: its picture wrapped round the horizon the right way
// up, the sun disc where the light comes from (or none), and the horizon taking the fog colour.
#include "platform/render/RenderFixture.h"

namespace {
class SkyPassTest : public RenderFixture {
protected:
    /// A sky picture: red in the lowest rows (the horizon), green above 45 degrees, blue between.
    static MaterialPtr BandedSky() {
        auto t = Texture::Create(16, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x)
                t->SetPixel(x, y, y >= 6 ? Color(1, 0, 0) : y < 4 ? Color(0, 1, 0) : Color(0, 0, 1));
        auto m = std::make_shared<Material>();
        m->shader = "Sky";
        m->SetTexture("_MainTex", t);
        return m;
    }
    void Sun(const Vector3& euler) {
        GameObject* sun = engine->CreateObject("Sun");
        sun->transform()->SetEulerAngles(euler);
        sun->AddComponent<Light>()->intensity = 1;
    }
};
}  // namespace

TEST_F(SkyPassTest, ThePictureRunsFromTheHorizonAtTheBottomRowToTheZenithAtTheTop) {
    RenderSettings::skybox = BandedSky();
    RenderSettings::sunSize = 0;
    RenderSettings::sunGlow = 0;
    Sun({50, 180, 0});  // behind the camera
    Camera* cam = AddCamera({0, 0, 0}, {0, 0, 0});
    cam->fieldOfView = 20;
    Render();
    const Rgb horizon = Mean(0.3f, 0.48f, 0.7f, 0.52f);
    EXPECT_GT(horizon.r, horizon.g + 0.5f) << "the bottom rows lie along the horizon";
    EXPECT_GT(horizon.r, horizon.b + 0.5f) << "the horizon does not take the zenith's colour";

    cam->transform()->SetEulerAngles({-70, 0, 0});  // looking up
    Render();
    const Rgb high = Mean(0.3f, 0.3f, 0.7f, 0.7f);
    EXPECT_GT(high.g, high.r + 0.5f) << "the top rows are high in the sky";
}

TEST_F(SkyPassTest, TheSunDiscShowsWhereTheLightComesFromUnlessItHasNoSize) {
    RenderSettings::skyTopColor = Color(0.1f, 0.2f, 0.5f);
    RenderSettings::skyHorizonColor = Color(0.1f, 0.2f, 0.5f);
    RenderSettings::sunGlow = 0;
    Sun({20, 0, 0});  // shining along +z, 20 degrees down: seen ahead, 20 degrees up
    AddCamera({0, 0, 0}, {-20, 180, 0});  // looking back at it
    const float cases[] = {2.0f, 0.0f};
    for (float size : cases) {
        SCOPED_TRACE("sun disc of " + std::to_string(size) + " degrees");
        RenderSettings::sunSize = size;
        Render();
        const Rgb middle = Mean(0.49f, 0.49f, 0.51f, 0.51f);
        if (size > 0)
            EXPECT_GT(middle.r, 0.8f) << "the disc is bright in the middle of the view";
        else
            EXPECT_LT(middle.r, 0.2f) << "no disc: the sky's own colour";
    }
}

TEST_F(SkyPassTest, TheHorizonTakesTheFogColourWhereFogIsOn) {
    RenderSettings::skyHorizonColor = Color(0, 0, 1);
    RenderSettings::skyTopColor = Color(0, 0, 1);
    RenderSettings::fogColor = Color(1, 1, 0);
    RenderSettings::sunSize = 0;
    RenderSettings::sunGlow = 0;
    Sun({50, 180, 0});
    AddCamera({0, 0, 0}, {0, 0, 0})->fieldOfView = 20;
    const float shares[] = {0.0f, 0.6f, 1.0f};
    for (float share : shares) {
        SCOPED_TRACE("horizon fog " + std::to_string(share));
        RenderSettings::horizonFog = share;
        for (bool fog : {false, true}) {
            RenderSettings::fog = fog;
            Render();
            const Rgb horizon = Mean(0.3f, 0.49f, 0.7f, 0.51f);
            EXPECT_NEAR(horizon.r, fog ? share : 0.0f, 0.08f);
            EXPECT_NEAR(horizon.b, fog ? 1 - share : 1.0f, 0.08f);
        }
    }
}
