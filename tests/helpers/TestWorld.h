#pragma once
// Fixture pieces shared by tests: a temporary data folder and a fresh world.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Input.h"
#include "platform/PlayerPrefs.h"

/// A unique empty folder removed at the end of the test.
class TempDir {
public:
    TempDir() {
        auto base = std::filesystem::temp_directory_path();
        for (int i = 0;; ++i) {
            path_ = (base / ("mx-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++)))
                        .string();
            if (std::filesystem::create_directories(path_)) break;
        }
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    static int& counter() {
        static int c = 0;
        return c;
    }
    std::string path_;
};

/// Storage in a temporary folder for tests that build worlds of their own, one after the other.
class OwnWorldsTest : public ::testing::Test {
protected:
    OwnWorldsTest() {
        Files::SetDataDir(data.path());
        PlayerPrefs::Reload();
    }
    ~OwnWorldsTest() override { PlayerPrefs::Reload(); }
    TempDir data;
};

/// A world whose storage lives in a temporary folder.
class WorldTest : public ::testing::Test {
protected:
    WorldTest() {
        Files::SetDataDir(data.path());
        PlayerPrefs::Reload();
        Input::Reset();
    }
    ~WorldTest() override {
        PlayerPrefs::Reload();
        Input::Reset();
    }
    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) engine.Frame(dt);
    }
    TempDir data;
    Engine engine;
};

/// A fresh world stepped in whole frames of `FrameMicros` microseconds.
template <int FrameMicros>
class SteppedWorldTest : public ::testing::Test {
protected:
    static constexpr float kFrame = FrameMicros / 1e6f;
    /// Runs as many whole frames as fit in about `seconds`.
    void Run(float seconds) {
        int frames = int(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) engine.Frame(kFrame);
    }
    Engine engine;
};
