// The game binary's --dump-track command.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "helpers/GameBinary.h"

// Runs the command twice, once on a real scene and once on an unknown one.
TEST(TrackDumpCommand, PrintsLapRoadJumpsAndGridOfATrackScene) {
    namespace fs = std::filesystem;
    // The process id in the folder name keeps test processes running at the same time out of each
    // other's files.
    fs::path dir = fs::temp_directory_path() / ("mx-dump-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    int rc = -1;
    std::string out =
        RunGame("--dump-track TrackStadium --map '" + (dir / "map.png").string() + "'", dir, rc);
    EXPECT_EQ(rc, 0) << out;
    for (const char* line : {"track TrackStadium (Stadium)", "lap length: ", "road area: ", "jumps: 7",
                             "grid slots: 8", "slot 7: "})
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
    EXPECT_TRUE(fs::exists(dir / "map.png"));

    // After a good first run rc holds 0, so the check below needs this run to write a failing
    // code.
    out = RunGame("--dump-track NoSuchScene", dir, rc);
    EXPECT_NE(rc, 0);
    EXPECT_NE(out.find("no scene named NoSuchScene"), std::string::npos) << out;
    fs::remove_all(dir);
}
