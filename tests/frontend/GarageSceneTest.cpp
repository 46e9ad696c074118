// The garage tab of the real menu scene drawn on software GL: the show bike rides onto the stand
// and stops, the stage's rider and bike appear in the garage view, the category bar switches shops, leaving the tab takes the stage away; and the
// icon tool writes its numbered pictures into the data folder only with --dev.
#include <filesystem>
#include <set>

#include "bike/CarWheelsRotator.h"
#include "bike/MotocrossCurveRide.h"
#include "cameras/GarageCameraMovement.h"
#include "frontend/GarageCategoryBar.h"
#include "frontend/GarageManager.h"
#include "frontend/GarageStudio.h"
#include "frontend/GearMenu.h"
#include "frontend/GearTab.h"
#include "frontend/IconCapture.h"
#include "frontend/MenuTabs.h"
#include "ui/ButtonHelper.h"
#include "platform/App.h"
#include "platform/SceneManager.h"
#include "platform/render/RenderFixture.h"
#include "platform/ui/RawImage.h"
#include "state/QualityManager.h"

namespace {
class GarageSceneTest : public GameRenderFixture {
protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine->Frame(1 / 60.0f);
            Input::EndFrame();
        }
    }
    /// Distinct colours (in steps of 1/8) of a render texture's pixels.
    static int DistinctColours(const Texture& t) {
        std::set<int> seen;
        for (size_t i = 0; i + 3 < t.pixels.size(); i += 4)
            seen.insert((t.pixels[i] >> 5) << 6 | (t.pixels[i + 1] >> 5) << 3 | (t.pixels[i + 2] >> 5));
        return int(seen.size());
    }
};

TEST_F(GarageSceneTest, TheGarageTabShowsTheRiderAndSwitchesShops) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("MainMenu"));
    auto* tabs = FindObjectOfType<MenuTabs>();
    ASSERT_NE(tabs, nullptr);
    // The bar shows its first panel a moment after the load.
    for (int i = 0; i < 120 && (tabs->selected < 0 || (tabs->helper && tabs->helper->IsInvoking())); ++i) Frames(1);
    ASSERT_GE(tabs->selected, 0);
    const int garageTab = tabs->IndexOf("menus/Garage");
    ASSERT_GE(garageTab, 0);
    tabs->Select(garageTab);
    Frames(180);  // three seconds: the show bike rides in and stops
    auto* studio = FindObjectOfType<GarageStudio>();
    auto* bar = FindObjectOfType<GarageCategoryBar>();
    ASSERT_EQ(tabs->selected, garageTab);
    ASSERT_TRUE(studio && bar && GarageManager::instance);
    ASSERT_NE(studio->stage(), nullptr);
    EXPECT_EQ(bar->opened, 0);
    // The show bike rode in along its curve and braked to a stop on the stand, wheels still.
    auto* ride = studio->stage()->GetComponentInChildren<MotocrossCurveRide>(true);
    ASSERT_NE(ride, nullptr);
    EXPECT_EQ(ride->speed, 0);
    EXPECT_NEAR(ride->progress, 1, 1e-3f);
    EXPECT_EQ(ride->wheel->maxSpeed, 0);
    Transform* stand = studio->movement()->target.get();
    EXPECT_LT(glm::length(ride->transform()->position() - stand->position()), 0.05f);
    EXPECT_GT(Vec3::Dot(ride->transform()->forward(), stand->forward()), 0.99f);
    ASSERT_EQ(bar->menus.size(), 6u);
    EXPECT_EQ(bar->menus[0]->spawnedTabs.size(), 7u);

    // The stage's camera draws into the garage view: a bike of many colours on a plain backdrop.
    Texture* view = studio->view->texture.get();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->renderTarget);
    ASSERT_TRUE(renderer->ReadTexture(*view));
    EXPECT_GT(DistinctColours(*view), 20);
    if (const char* keep = std::getenv("MX_RENDER_SHOTS")) renderer->SaveScreenshot(std::string(keep) + "/garage.png");

    // The suits' button: the bikes' list goes, the suits' list comes.
    bar->buttons[1]->Press();
    Frames(1);
    EXPECT_EQ(bar->opened, 1);
    EXPECT_TRUE(bar->menus[0]->spawnedTabs.empty());
    EXPECT_EQ(bar->menus[1]->spawnedTabs.size(), 7u);
    EXPECT_EQ(studio->movement()->id, 1);

    // A previewed suit goes back when the player leaves the garage, and so does the stage.
    bar->menus[1]->spawnedTabs[3]->OnClick();
    EXPECT_EQ(QualityManager::Instance()->riderQuality.clothe, "suit_green_racer");
    tabs->Select(tabs->IndexOf("menus/QuickRace"));
    Frames(2);
    EXPECT_EQ(QualityManager::Instance()->riderQuality.clothe, "suit_starter_suit");
    EXPECT_EQ(FindObjectOfType<GarageCameraMovement>(), nullptr);
}

TEST_F(GarageSceneTest, IconCaptureWritesNumberedPicturesOnlyWithDev) {
    AddShape("Cube", {0, 0, 3}, MakeMaterial({0.9f, 0.3f, 0.1f}));
    Camera* cam = AddCamera({0, 0, 0}, {0, 0, 0});
    auto* tool = engine->CreateObject("Icons")->AddComponent<IconCapture>();
    tool->cam = cam;
    App::SetDevMode(false);
    Input::SetKey(Key::Space, true);
    Frames(2);
    Input::SetKey(Key::Space, false);
    EXPECT_FALSE(std::filesystem::exists(IconCapture::PathOf(1))) << "a player's Space takes no pictures";

    App::SetDevMode(true);
    for (int shot = 1; shot <= 2; ++shot) {
        Input::SetKey(Key::Space, true);
        Frames(1);
        Input::SetKey(Key::Space, false);
        Frames(1);
        ASSERT_TRUE(std::filesystem::exists(IconCapture::PathOf(shot))) << IconCapture::PathOf(shot);
        EXPECT_GT(std::filesystem::file_size(IconCapture::PathOf(shot)), 500u);
    }
    App::SetDevMode(false);
    EXPECT_EQ(PlayerPrefs::GetInt(IconCapture::kCounterKey, 1), 3);
    EXPECT_EQ(std::filesystem::path(IconCapture::PathOf(1)).parent_path().parent_path(),
              std::filesystem::path(data.path()))
        << "inside the data folder";
    EXPECT_EQ(cam->targetTexture, nullptr) << "the camera draws to the screen again";
}
}  // namespace
