// The game binary's windowed run: --screenshot writes the frame after --frames frames.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "helpers/RequireGl.h"

namespace {
namespace fs = std::filesystem;

struct Shot {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
};

// Runs the game windowed with `args` until it saves its frame into `shot`; fails the test when it
// cannot (skips it where no window can be opened and GL is not required).
void RunAndShoot(const std::string& name, const std::string& args, Shot& shot) {
    fs::path dir = fs::temp_directory_path() / ("mx-shot-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::path png = dir / "frame.png";
    // A sanitizer build's leak check would count the GL driver's own allocations at exit.
    std::string cmd =
        "ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=dummy "
        "ALSOFT_DRIVERS=null '" +
        std::string(MX_GAME_BINARY) + "' --data-dir '" + (dir / "data").string() + "' --screenshot '" +
        png.string() + "' --no-vsync " + args + " > '" + (dir / "out.txt").string() + "' 2>&1";
    int rc = std::system(cmd.c_str());
    if (rc != 0 && !fs::exists(png)) {
        fs::remove_all(dir);
        MX_SKIP_WITHOUT_GL("no window can be opened here (exit " + std::to_string(rc) + ")");
    }
    if (rc != 0) {
        std::ifstream log(dir / "out.txt");
        ADD_FAILURE() << "exit " << rc << ":\n" << std::string(std::istreambuf_iterator<char>(log), {});
    }
    int n = 0;
    if (unsigned char* px = stbi_load(png.string().c_str(), &shot.width, &shot.height, &n, 4)) {
        shot.rgba.assign(px, px + size_t(shot.width) * size_t(shot.height) * 4);
        stbi_image_free(px);
    }
    fs::remove_all(dir);
}
}  // namespace

TEST(ScreenshotTest, WindowedRunSavesAFrameAndQuits) {
    Shot shot;
    RunAndShoot("menu", "--frames 3", shot);
    if (::testing::Test::IsSkipped()) return;
    EXPECT_EQ(shot.width, 1280);
    EXPECT_EQ(shot.height, 720);
    EXPECT_FALSE(shot.rgba.empty());
}

// What makes two builds comparable frame for frame: a race with riders, dust and a moving camera
// comes out the same, pixel for pixel, however fast each run drew it.
TEST(ScreenshotTest, AFixedStepRunWithASeedDrawsTheSameFramesEveryTime) {
    const std::string args =
        "--race TrackValley --opponents 3 --autopilot keys --fixed-step --seed 7 --frames 150";
    Shot first, second;
    RunAndShoot("fixed-a", args, first);
    if (::testing::Test::IsSkipped()) return;
    RunAndShoot("fixed-b", args + " --max-fps 30", second);
    ASSERT_FALSE(first.rgba.empty());
    ASSERT_EQ(first.rgba.size(), second.rgba.size());
    size_t differing = 0;
    for (size_t i = 0; i < first.rgba.size(); ++i) differing += first.rgba[i] != second.rgba[i];
    EXPECT_EQ(differing, 0u);
}
