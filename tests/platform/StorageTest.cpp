/*
 * Tests Files and PlayerPrefs on real files in temporary folders: values that outlive an Engine,
 * recovery from a damaged store, basic file operations and writers killed part way. The data
 * folder and the loaded preferences are process-wide, so the preference tests set the folder first
 * and then call Reload to drop what is held in memory.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "helpers/TestWorld.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"

TEST(Storage, PreferencesSurviveARestartOfTheWorld) {
    TempDir dir;
    Files::SetDataDir(dir.path());
    PlayerPrefs::Reload();
    {
        Engine engine;
        PlayerPrefs::SetInt("quality", 4);
        PlayerPrefs::SetFloat("VolumeUI", 0.25f);
        PlayerPrefs::SetString("riderids", "{\"riders\":[0]}");
        engine.Frame(0.016f);  // written at the end of the frame
    }
    PlayerPrefs::Reload();  // as a new process would
    EXPECT_EQ(PlayerPrefs::GetInt("quality", 3), 4);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("VolumeUI", 1), 0.25f);
    EXPECT_EQ(PlayerPrefs::GetString("riderids"), "{\"riders\":[0]}");
    EXPECT_EQ(PlayerPrefs::GetInt("missing", 7), 7);
    PlayerPrefs::DeleteKey("quality");
    EXPECT_FALSE(PlayerPrefs::HasKey("quality"));
    PlayerPrefs::DeleteAll();
    // No engine runs a frame here, so the deletion has to be written by hand before the reload.
    PlayerPrefs::Save();
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("VolumeUI"));
    PlayerPrefs::Reload();
}

TEST(Storage, CorruptPreferenceFileIsReplacedByAnEmptyStore) {
    TempDir dir;
    Files::SetDataDir(dir.path());
    Files::WriteAllText(PlayerPrefs::FilePath(), "{\"quality\": 4, broken");
    PlayerPrefs::Reload();
    // Starting the capture after Reload is early enough, because the file is read at the first
    // access, the GetInt below.
    LogCapture log;
    EXPECT_EQ(PlayerPrefs::GetInt("quality", 3), 3);
    EXPECT_TRUE(log.Contains("replaced by an empty store"));
    PlayerPrefs::Save();
    auto j = nlohmann::json::parse(Files::ReadAllText(PlayerPrefs::FilePath()));
    EXPECT_TRUE(j.is_object());
    PlayerPrefs::Reload();
}

TEST(Storage, FilesReadWriteDeleteAndReportMissingFiles) {
    TempDir dir;
    // The folder sub does not exist yet, so the write has to create it.
    std::string p = dir.File("sub/a.json");
    EXPECT_FALSE(Files::Exists(p));
    Files::WriteAllText(p, "hello");
    EXPECT_EQ(Files::ReadAllText(p), "hello");
    Files::WriteAllText(p, "again");
    EXPECT_EQ(Files::ReadAllText(p), "again");
    EXPECT_TRUE(Files::Delete(p));
    EXPECT_THROW(Files::ReadAllText(p), std::runtime_error);
    EXPECT_EQ(Files::Combine("a/", "b"), "a/b");
    EXPECT_EQ(Files::Combine("a", "b"), "a/b");
}

// A writer process is killed at random moments while it rewrites a profile-sized file; every
// time, the file must still hold one complete version.
TEST(Storage, AtomicWriteSurvivesAWriterKilledMidWrite) {
    TempDir dir;
    std::string path = dir.File("Inventory.json");
    // The whole text follows from n, so the expected content can be rebuilt from the money value
    // alone.
    auto version = [](int n) {
        nlohmann::ordered_json j;
        j["money"] = n;
        j["username"] = std::string(4000 + n % 97, 'x');  // large enough to take several writes
        j["trackProgress"] = std::vector<int>(200, n);
        return j.dump();
    };
    // A complete version must exist before the first child, which may be killed before it finishes
    // a write.
    Files::WriteAllText(path, version(0));
    for (int round = 0; round < 40; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child never leaves this loop, so it runs none of the checks below.
        if (child == 0) {
            for (int n = 1;; ++n) Files::WriteAllText(path, version(n));
        }
        // Spreads the kills over 200 to 3199 microseconds; round 1 waits 200 + 7919 % 3000 = 2119.
        usleep(useconds_t(200 + (round * 7919) % 3000));
        kill(child, SIGKILL);
        int status = 0;
        // Reaps the child and makes sure that no writer is left when the file is read.
        waitpid(child, &status, 0);
        auto j = nlohmann::ordered_json::parse(Files::ReadAllText(path), nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << "torn file after round " << round;
        int n = j["money"].get<int>();
        // Parsing alone is not enough: the text must equal one version exactly. ordered_json keeps
        // the key order, so the dumps can be compared.
        EXPECT_EQ(j.dump(), version(n));
    }
}

TEST(Storage, TemporariesOfKilledWritersAreClearedWhenTheDataFolderOpens) {
    TempDir dir;
    // A pid above the kernel's limit never belongs to a live process.
    const std::string dead = dir.File("Inventory.json.tmp99999999");
    // The parent process is still running, so its pid stands for a live writer.
    const std::string live = dir.File("prefs.json.tmp" + std::to_string(getppid()));
    // Contains .tmp but no pid after it, so it must not be taken for a writer's temporary.
    const std::string other = dir.File("notes.tmpfile");
    for (const auto& path : {dead, live, other}) Files::WriteAllText(path, "{");
    Files::SetDataDir(dir.path());
    (void)Files::DataDir();
    EXPECT_FALSE(Files::Exists(dead));
    EXPECT_TRUE(Files::Exists(live)) << "a running writer's temporary stays";
    EXPECT_TRUE(Files::Exists(other));
    Files::SetDataDir("");
}
