#pragma once
// Screens drawn as a player sees them (1280 x 720, software GL), the pictures kept in
// $MX_RENDER_SHOTS when set, else in frontend-shots/ under the working folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/Input.h"
#include "platform/SceneManager.h"
#include "platform/Screen.h"
#include "platform/render/RenderFixture.h"
#include "platform/ui/RectTransform.h"

class ScreenShotTest : public GameRenderFixture {
protected:
    int WindowWidth() const override { return 1280; }  // a player's window
    int WindowHeight() const override { return 720; }
    void SetUp() override {
        GameRenderFixture::SetUp();
        Screen::SetResolution(width, height);
        const char* dir = std::getenv("MX_RENDER_SHOTS");
        folder = dir ? dir : "frontend-shots";
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        Screen::Reset();
        SceneManager::ResetRegistry();
        GameRenderFixture::TearDown();
    }
    void Frame() {
        engine->Frame(1 / 60.0f);
        Input::EndFrame();
    }
    void Shot(const std::string& name) {
        Render();
        ASSERT_TRUE(renderer->SaveScreenshot(folder + "/" + name + ".png"));
    }
    void Click(const std::string& name) {
        GameObject* go = engine->FindByName(name);
        ASSERT_NE(go, nullptr) << name;
        Click(go);
    }
    void Click(GameObject* go) {
        ASSERT_NE(go, nullptr);
        auto c = go->GetComponent<RectTransform>()->GetWorldCorners();
        Input::SetMousePosition(Vector2((c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2));
        Input::SetMouseButton(0, true);
        Frame();
        Input::SetMouseButton(0, false);
        Frame();
    }
    /// Mean colour over a screen element as drawn by the last Shot().
    Rgb MeanOver(GameObject* go) const {
        auto c = go->GetComponent<RectTransform>()->GetWorldCorners();
        const float w = float(width), h = float(height);
        return Mean(c[0].x / w, 1 - c[2].y / h, c[2].x / w, 1 - c[0].y / h);
    }
    /// Mean brightness of a region given in fractions of the screen (x, y from the top-left).
    float Brightness(float x0, float y0, float x1, float y1) const {
        Rgb m = Mean(x0, y0, x1, y1);
        return (m.r + m.g + m.b) / 3;
    }
    std::string folder;
};
