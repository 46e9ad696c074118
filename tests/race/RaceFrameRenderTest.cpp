// A race frame of every track scene, drawn on software GL from the chase camera: the sky, the
// road and the bikes on the grid must all be visible.
#include <filesystem>

#include "bike/MotocrossController.h"
#include "helpers/TestWorld.h"
#include "platform/Files.h"
#include "platform/PlayerPrefs.h"
#include "platform/SceneManager.h"
#include "platform/render/RenderFixture.h"
#include "race/MotocrossUIRaceManager.h"
#include "race/SkipOpening.h"

namespace {
class RaceFrameRenderTest : public GameRenderFixture, public ::testing::WithParamInterface<const char*> {};
}  // namespace

TEST_P(RaceFrameRenderTest, TheChaseViewShowsSkyRoadAndBikes) {
    ASSERT_TRUE(SceneManager::LoadSceneNow(GetParam()));
    engine->Frame(1 / 60.0f);
    if (auto* skip = engine->FindObjectOfType<SkipOpening>()) skip->Skip();  // no fly-over
    // The view of the world itself, without the HUD over it (the HUD has tests of its own).
    if (auto* hud = MotocrossUIRaceManager::instance.get()) hud->gameObject()->SetActive(false);
    for (int i = 0; i < 30; ++i) engine->Frame(1 / 60.0f);  // riders spawned, camera behind the player
    Render();
    std::string shot = data.File(std::string(GetParam()) + ".png");
    ASSERT_TRUE(renderer->SaveScreenshot(shot));
    EXPECT_GT(std::filesystem::file_size(shot), 1000u);

    if (const char* keep = std::getenv("MX_RENDER_SHOTS"))
        renderer->SaveScreenshot(std::string(keep) + "/" + GetParam() + ".png");
    // Between the start gate's posts and above the horizon; the map view sits top right.
    Rgb sky = Mean(0.35f, 0.12f, 0.6f, 0.2f);
    Rgb road = Mean(0.35f, 0.85f, 0.65f, 1.0f);
    // Each track has a sky of its own (a blue noon, a golden afternoon, a night-blue evening): the
    // top of the view lies near the scene's own sky colours, between its horizon and its zenith.
    float nearest = 3;
    const Color h = RenderSettings::skyHorizonColor, z = RenderSettings::skyTopColor;
    for (float t = 0; t <= 1.0f; t += 0.05f)
        nearest = std::min(nearest, std::abs(sky.r - Mathf::Lerp(h.r, z.r, t)) +
                                        std::abs(sky.g - Mathf::Lerp(h.g, z.g, t)) +
                                        std::abs(sky.b - Mathf::Lerp(h.b, z.b, t)));
    EXPECT_LT(nearest, 0.3f) << "the top of the view is sky";
    EXPECT_GT(road.r, road.b) << "the bottom middle is the dirt road";
    EXPECT_GT(std::abs(sky.r - road.r) + std::abs(sky.g - road.g) + std::abs(sky.b - road.b), 0.2f)
        << "sky and road look different";
    EXPECT_GT(road.r + road.g + road.b, 0.3f);

    const std::vector<uint8_t> withBikes = pixels;
    auto bikes = engine->FindObjectsOfType<MotocrossController>();
    ASSERT_FALSE(bikes.empty());
    for (MotocrossController* bike : bikes) bike->gameObject()->SetActive(false);
    Render();
    // Hiding the bikes changes a visible part of the picture: at least one bike was in view.
    EXPECT_GT(ChangedPixels(withBikes, pixels), width * height / 200);
}

INSTANTIATE_TEST_SUITE_P(EveryTrack, RaceFrameRenderTest,
                         ::testing::Values("TrackValley", "TrackDesert", "TrackForest", "TrackStadium"));
