// The F3 read-out over a race: pushed through the window's event queue like a player's key, it
// appears over the HUD at the top left with plausible figures, and F3 again takes it away.
#include <SDL.h>

#include <filesystem>
#include <regex>

#include "helpers/SdlEvents.h"
#include "platform/SceneManager.h"
#include "platform/render/DiagnosticsOverlay.h"
#include "platform/render/RenderFixture.h"
#include "race/SkipOpening.h"

namespace {
class DiagnosticsOverlayTest : public GameRenderFixture {
protected:
    void SetUp() override {
        // Drawing is what is tested here: without a context the test fails rather than skips.
        ASSERT_TRUE(OpenContext(WindowWidth(), WindowHeight())) << "no OpenGL context can be made here";
        GameRenderFixture::SetUp();
        DiagnosticsOverlay::SetVisible(false);
        Window::PollEvents();  // drop whatever earlier tests left queued
        Input::EndFrame();
    }
    void TearDown() override {
        DiagnosticsOverlay::SetVisible(false);
        GameRenderFixture::TearDown();
        SceneManager::ResetRegistry();
    }

    /// F3 pressed and released over two frames, as the window loop sees it.
    void PressF3() {
        PushKey(SDL_SCANCODE_F3, true);
        Window::PollEvents();
        Render();
        Input::EndFrame();
        PushKey(SDL_SCANCODE_F3, false);
        Window::PollEvents();
        Render();
        Input::EndFrame();
    }
    /// Share of the pixels of the read-out's corner that are nearly black (its panel).
    double DarkShareOfCorner() const {
        int dark = 0, all = 0;
        for (int y = int(height * 0.03); y < int(height * 0.12); ++y)
            for (int x = int(width * 0.04); x < int(width * 0.5); ++x, ++all) {
                const uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
                if (p[0] + p[1] + p[2] < 3 * 50) ++dark;
            }
        return double(dark) / all;
    }
    /// Pixels of the corner bright enough to be the read-out's white letters.
    int BrightPixelsOfCorner() const {
        int bright = 0;
        for (int y = int(height * 0.03); y < int(height * 0.12); ++y)
            for (int x = int(width * 0.04); x < int(width * 0.5); ++x) {
                const uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
                if (p[0] > 180 && p[1] > 180 && p[2] > 180) ++bright;
            }
        return bright;
    }
    static double Number(const std::string& line, const std::regex& pattern, int group) {
        std::smatch m;
        if (!std::regex_search(line, m, pattern)) {
            ADD_FAILURE() << "unexpected read-out line: " << line;
            return -1;
        }
        return std::stod(m[group].str());
    }
};
}  // namespace

TEST_F(DiagnosticsOverlayTest, F3ShowsPlausibleFiguresOverTheRaceAndF3HidesThem) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("TrackValley"));
    engine->Frame(1 / 60.0f);
    if (auto* skip = engine->FindObjectOfType<SkipOpening>()) skip->Skip();
    for (int i = 0; i < 20; ++i) Render();
    const double darkBefore = DarkShareOfCorner();
    EXPECT_FALSE(DiagnosticsOverlay::visible());

    PressF3();
    ASSERT_TRUE(DiagnosticsOverlay::visible());
    for (int i = 0; i < 20; ++i) Render();
    const std::string shot = data.File("diagnostics.png");
    ASSERT_TRUE(renderer->SaveScreenshot(shot));
    if (const char* keep = std::getenv("MX_RENDER_SHOTS"))
        renderer->SaveScreenshot(std::string(keep) + "/diagnostics.png");
    EXPECT_GT(DarkShareOfCorner(), darkBefore + 0.3) << "the panel covers the top left, the HUD included";
    EXPECT_GT(BrightPixelsOfCorner(), 30) << "its letters are drawn";

    const std::vector<std::string> lines = DiagnosticsOverlay::Lines(renderer->stats());
    ASSERT_GE(lines.size(), 4u);
    const std::regex frame(R"(Frame ([0-9.]+) ms \(worst ([0-9.]+) ms\)  ([0-9]+) fps)");
    const double mean = Number(lines[0], frame, 1), worst = Number(lines[0], frame, 2),
                 fps = Number(lines[0], frame, 3);
    EXPECT_GT(mean, 0);
    EXPECT_LT(mean, 5000);
    EXPECT_GE(worst, mean);
    EXPECT_NEAR(fps * mean, 1000, 0.05 * 1000 + mean);  // the rate is the mean frame's inverse
    const std::regex shares(R"(Physics ([0-9]+)%  Logic ([0-9]+)%  Drawing ([0-9]+)%  GL driver ([0-9]+)%)");
    double sum = 0;
    for (int g = 1; g <= 4; ++g) {
        const double share = Number(lines[1], shares, g);
        EXPECT_GE(share, 0);
        sum += share;
    }
    EXPECT_LE(sum, 102) << "the shares are parts of one frame";
    EXPECT_GT(Number(lines[1], shares, 3), 0) << "a race frame spends time drawing";
    const std::string& counts = lines[lines.size() - 2];
    const std::regex draws(R"(Draw calls ([0-9]+)  Triangles ([0-9]+))");
    EXPECT_GT(Number(counts, draws, 1), 20);
    EXPECT_GT(Number(counts, draws, 2), 5000);
    const std::regex memory(R"(Memory ([0-9]+) MB)");
    const double mb = Number(lines.back(), memory, 1);
    EXPECT_GT(mb, 20);
    EXPECT_LT(mb, 8192);

    PressF3();
    EXPECT_FALSE(DiagnosticsOverlay::visible());
    EXPECT_LT(DarkShareOfCorner(), darkBefore + 0.1) << "the race shows again";
}
