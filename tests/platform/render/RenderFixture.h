#pragma once
// A hidden window with a GL context (software GL through SDL's offscreen driver when no display
// is set), a fresh world with a renderer, and helpers to build small scenes and read pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "helpers/RequireGl.h"
#include "helpers/TestWorld.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/PlayerPrefs.h"
#include "platform/Resources.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/ShadowProjector.h"
#include "platform/window/Window.h"

struct Rgb {
    float r = 0, g = 0, b = 0;
};

class RenderFixture : public ::testing::Test {
protected:
    // One hidden window shared by every test in the process; a suite that wants another size
    // reopens it, so no test depends on which suite ran before it.
    static bool OpenContext(int w = 320, int h = 240) {
        if (Window::IsOpen() && Window::width() == w && Window::height() == h) return true;
        if (Window::IsOpen()) Window::Close();
        setenv("SDL_VIDEODRIVER", "offscreen", 0);  // a set driver (e.g. x11) is kept
        WindowConfig c;
        c.width = w;
        c.height = h;
        c.hidden = true;
        c.vsync = false;
        return Window::Open(c);
    }
    /// The window size this suite's pictures are drawn at.
    virtual int WindowWidth() const { return 320; }
    virtual int WindowHeight() const { return 240; }

    void SetUp() override {
        if (!OpenContext(WindowWidth(), WindowHeight()))
            MX_SKIP_WITHOUT_GL("no OpenGL context can be made here");
        Input::Reset();
        RenderSettings::Reset();
        engine = std::make_unique<Engine>();
        renderer = engine->GetSubsystem<RenderSystem>();
        if (!renderer->Initialize()) MX_SKIP_WITHOUT_GL("the renderer does not start on this GL");
        width = Window::width();
        height = Window::height();
        renderer->SetScreenSize(width, height);
    }

    void TearDown() override {
        engine.reset();
        RenderSettings::Reset();
        Input::Reset();
    }

    static MaterialPtr MakeMaterial(const Color& c, const std::string& shader = "Unlit") {
        auto m = std::make_shared<Material>();
        m->shader = shader;
        m->color = c;
        return m;
    }

    GameObject* AddShape(const std::string& shape, const Vector3& pos, MaterialPtr material,
                         const Vector3& scale = Vector3(1)) {
        GameObject* go = engine->CreateObject(shape);
        go->transform()->SetPosition(pos);
        go->transform()->SetLocalScale(scale);
        go->AddComponent<MeshFilter>()->mesh = Primitives::Get(shape);
        auto* r = go->AddComponent<MeshRenderer>();
        r->materials.resize(1);
        r->materials[0].Set(std::move(material));
        return go;
    }

    Camera* AddCamera(const Vector3& pos, const Vector3& euler) {
        GameObject* go = engine->CreateObject("Camera");
        go->tag = "MainCamera";
        go->transform()->SetPosition(pos);
        go->transform()->SetEulerAngles(euler);
        return go->AddComponent<Camera>();
    }

    // A drop-shadow projector `height` metres above the origin, looking straight down at `target`.
    ShadowProjector* AddProjectorAbove(Transform* target, float height, float size) {
        GameObject* go = engine->CreateObject("Shadow");
        go->transform()->SetPosition({0, height, 0});
        go->transform()->SetEulerAngles({90, 0, 0});
        auto* projector = go->AddComponent<ShadowProjector>();
        projector->target = target;
        projector->orthographicSize = size;
        return projector;
    }

    void Render() {
        engine->Frame(1 / 60.0f);
        ASSERT_TRUE(renderer->ReadScreen(pixels, width, height));
        // MX_RENDER_SHOTS=<folder> keeps each test's frames to look at.
        if (const char* dir = std::getenv("MX_RENDER_SHOTS")) {
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            renderer->SaveScreenshot(std::string(dir) + "/" + info->name() + "-" + std::to_string(shot++) +
                                     ".png");
        }
    }
    int shot = 0;

    /// Pixels whose colour moved by more than a small step between two frames.
    static int ChangedPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        int n = 0;
        for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4)
            if (std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]) > 30)
                ++n;
        return n;
    }

    /// Mean colour of a region given in fractions of the screen (x, y from the top-left).
    Rgb Mean(float x0, float y0, float x1, float y1) const {
        Rgb sum;
        int n = 0;
        for (int y = int(y0 * height); y < int(y1 * height); ++y)
            for (int x = int(x0 * width); x < int(x1 * width); ++x) {
                const uint8_t* p = &pixels[(size_t(y) * width + x) * 4];
                sum.r += p[0] / 255.0f;
                sum.g += p[1] / 255.0f;
                sum.b += p[2] / 255.0f;
                ++n;
            }
        if (n) sum = {sum.r / n, sum.g / n, sum.b / n};
        return sum;
    }

    std::unique_ptr<Engine> engine;
    RenderSystem* renderer = nullptr;
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
};

/// A render fixture whose world keeps its player data in a temporary folder and loads game
/// content (templates, scenes), which it forgets afterwards.
class GameRenderFixture : public RenderFixture {
protected:
    void SetUp() override {
        Files::SetDataDir(data.path());
        PlayerPrefs::Reload();
        RenderFixture::SetUp();
    }
    void TearDown() override {
        RenderFixture::TearDown();
        Resources::Clear();
        PlayerPrefs::Reload();
    }
    TempDir data;
};
