// The game binary's windowed run: --screenshot writes the frame after --frames frames.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "helpers/RequireGl.h"

TEST(ScreenshotTest, WindowedRunSavesAFrameAndQuits) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("mx-shot-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::path png = dir / "frame.png";
    // A sanitizer build's leak check would count the GL driver's own allocations at exit.
    std::string cmd =
        "ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=dummy "
        "ALSOFT_DRIVERS=null '" +
        std::string(MX_GAME_BINARY) + "' --data-dir '" + dir.string() + "' --screenshot '" + png.string() +
        "' --frames 3 --no-vsync > '" + (dir / "out.txt").string() + "' 2>&1";
    int rc = std::system(cmd.c_str());
    if (rc != 0 && !fs::exists(png)) {
        fs::remove_all(dir);
        MX_SKIP_WITHOUT_GL("no window can be opened here (exit " + std::to_string(rc) + ")");
    }
    if (rc != 0) {
        std::ifstream log(dir / "out.txt");
        ADD_FAILURE() << "exit " << rc << ":\n" << std::string(std::istreambuf_iterator<char>(log), {});
    }
    int w = 0, h = 0, n = 0;
    ASSERT_TRUE(stbi_info(png.string().c_str(), &w, &h, &n));
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    fs::remove_all(dir);
}
