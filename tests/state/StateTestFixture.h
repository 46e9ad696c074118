/*
 * Gives a test its own data folder and a fresh engine, and takes both down afterwards. The folder
 * is set before the engine exists, so whatever the world loads or saves stays inside it.
 */
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/PlayerPrefs.h"
#include "platform/Resources.h"
#include "platform/Screen.h"

/// A world with an empty data folder of its own, so no test sees the player's real profile.
class StateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name keep tests running side by side out of one another's folders.
        dir = std::filesystem::temp_directory_path() /
              ("mx_state_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Files::SetDataDir(dir.string());
        // Drops preferences read from the previous folder.
        PlayerPrefs::Reload();
        engine = std::make_unique<Engine>();
    }
    void TearDown() override {
        // The engine goes first, while the data folder is still set, so a write made during its
        // destruction lands in the temporary folder.
        engine.reset();
        Resources::Clear();
        Screen::sleepTimeout = SleepTimeout::SystemSetting;
        Files::SetDataDir("");  // back to unset, as at start-up
        PlayerPrefs::Reload();
        std::filesystem::remove_all(dir);
    }

    std::string Read(const std::string& name) const { return Files::ReadAllText(Files::DataPath(name)); }
    void Write(const std::string& name, const std::string& text) const {
        Files::WriteAllText(Files::DataPath(name), text);
    }
    bool Exists(const std::string& name) const { return Files::Exists(Files::DataPath(name)); }

    std::filesystem::path dir;
    std::unique_ptr<Engine> engine;
};
