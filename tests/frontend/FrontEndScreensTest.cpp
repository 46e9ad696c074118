// Draws each front-end screen as a player sees it and keeps the pictures (see ScreenShots.h).
#include <gtest/gtest.h>

#include "frontend/Home.h"
#include "frontend/LoadingManager.h"
#include "frontend/MenuTabs.h"
#include "frontend/ScreenShots.h"
#include "platform/App.h"
#include "platform/ui/InputField.h"

using FrontEndScreensTest = ScreenShotTest;

TEST_F(FrontEndScreensTest, HomeNamePanelLoadingScreenAndMenu) {
    ASSERT_EQ(width, 1280);
    AppOptions plain;
    ASSERT_TRUE(App::LoadStartScene(plain));
    Frame();
    Shot("home");
    Rgb button = Mean(0.08f, 0.40f, 0.36f, 0.44f);  // the orange continue button... or its disabled tint
    EXPECT_GT(button.r, button.b);
    EXPECT_GT(Brightness(0.07f, 0.15f, 0.45f, 0.25f), 0.25f);  // the white title on the dark wash

    Click("Quit");
    Shot("home-quit");
    EXPECT_GT(Brightness(0.35f, 0.3f, 0.65f, 0.45f), 0.05f);  // the question on its frame
    Input::SetKey(Key::Escape, true);
    Frame();
    Input::SetKey(Key::Escape, false);
    Frame();

    Click("NewGame");
    InputField::TypeText("Ann");
    Frame();
    Shot("home-name");
    EXPECT_GT(Brightness(0.3f, 0.45f, 0.7f, 0.55f), 0.8f);  // the white name field

    LoadingManager::instance->LoadScene("MainMenu", true, false, false);
    for (int i = 0; i < 17; ++i) Frame();  // half covered
    Shot("loading-cover");
    while (LoadingManager::instance->cg->effectFactor < 1) Frame();
    for (int i = 0; i < 60; ++i) Frame();  // the tip is up
    Shot("loading-tip");
    EXPECT_FALSE(LoadingManager::instance->text->text.empty());
    EXPECT_GT(Brightness(0.2f, 0.84f, 0.8f, 0.89f), Brightness(0.2f, 0.92f, 0.8f, 0.97f) + 0.05f);  // the tip

    while (SceneManager::GetActiveScene().name != "MainMenu" || LoadingManager::instance->isLoadingScene)
        Frame();
    MenuTabs* tabs = engine->FindObjectOfType<MenuTabs>();
    ASSERT_NE(tabs, nullptr);
    for (int i = 0; i < 60; ++i) Frame();  // the selected tab has grown
    Shot("menu");
    // The shown tab in orange, wherever the bar puts it (the bar grows with the menus).
    int orange = 0;
    const int steps = 200;
    for (int i = 0; i < steps; ++i) {
        Rgb px = Mean(float(i) / steps, 0.06f, float(i + 1) / steps, 0.07f);
        if (px.r > px.b + 0.2f) ++orange;
    }
    EXPECT_GT(orange, steps / 20);
}
