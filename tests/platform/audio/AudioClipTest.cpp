// Clips through the resource store: the game's generated sounds, and files that are not there or
// are not sound.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "helpers/TestWorld.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/audio/AudioClip.h"

namespace {
// Dividing by 32768 maps -32768 to -1 and 16384 to 0.5. The index is not checked, so i must lie in
// 0 to samples() - 1.
float Sample(const AudioClip& c, int i) { return float(c.data()[size_t(i)]) / 32768.0f; }

/// The jump from a loop's last sample back to its first, against the clip's own steps.
void ExpectSeamless(const AudioClip& c) {
    // Needs a clip of at least two samples, or there is no step to pick from.
    std::vector<float> steps;
    for (int i = 1; i < c.samples(); ++i) steps.push_back(std::fabs(Sample(c, i) - Sample(c, i - 1)));
    std::sort(steps.begin(), steps.end());
    // The step that 99.9 % of the others do not exceed. For 22050 samples there are 22049 steps
    // and the index is 22026, so the 22 largest cannot raise the limit.
    float typical = steps[steps.size() * 999 / 1000];
    float seam = std::fabs(Sample(c, 0) - Sample(c, c.samples() - 1));
    EXPECT_LE(seam, typical) << c.name << ": the loop point jumps";
}
}  // namespace

TEST(AudioClipTest, EveryGeneratedSoundLoadsSmallAndMono) {
    const char* names[] = {"engine_idle", "engine_ride", "engine_max", "engine_rev", "hit",
                           "fall",        "skid",        "crowd",      "wind",       "click",
                           "beep",        "beep_go",     "horn_start", "horn_finish"};
    for (const char* n : names) {
        auto clip = Resources::Load<AudioClip>(std::string("sounds/") + n + ".wav");
        // Ends the whole test at the first clip that fails to load, before the null pointer is
        // used below.
        ASSERT_TRUE(clip) << n;
        EXPECT_EQ(clip->channels(), 1) << n;
        EXPECT_GE(clip->frequency(), 22050) << n;
        EXPECT_LE(clip->frequency(), 44100) << n;
        EXPECT_GT(clip->length(), 0.02f) << n;
        EXPECT_LE(clip->length(), 3.5f) << n;
    }
}

TEST(AudioClipTest, LoopedSoundsJoinWithoutASeam) {
    for (const char* n : {"engine_idle", "engine_ride", "engine_max", "skid", "crowd", "wind"}) {
        auto clip = Resources::Load<AudioClip>(std::string("sounds/") + n + ".wav");
        ASSERT_TRUE(clip) << n;
        ExpectSeamless(*clip);
    }
}

TEST(AudioClipTest, TheEngineLoopsFireAtTheirRateWithHarmonics) {
    // The riding clip fires 52 times a second: the waveform repeats at that period, and the
    // firing note carries overtones above it (not a pure tone).
    auto clip = Resources::Load<AudioClip>("sounds/engine_ride.wav");
    ASSERT_TRUE(clip);
    // Autocorrelation over the overlapping part, divided by its energy: near 1 when the sound
    // repeats after lag samples, below 0 when it is inverted there.
    auto correlation = [&](int lag) {
        double sum = 0, norm = 0;
        for (int i = 0; i + lag < clip->samples(); ++i) {
            sum += Sample(*clip, i) * Sample(*clip, i + lag);
            norm += Sample(*clip, i) * Sample(*clip, i);
        }
        return sum / norm;
    };
    // 22050 / 52 = 424.04, so 424 samples. The figure holds for a clip stored at 22050 Hz.
    int period = int(std::lround(22050.0 / 52));
    EXPECT_GT(correlation(period), 0.3);
    // Half a period is 212 samples; a sound repeating equally well at twice the rate would fail
    // here.
    EXPECT_LT(correlation(period / 2), correlation(period));
}

class AudioClipFileTest : public ::testing::Test {
protected:
    AudioClipFileTest() : oldRoot(Resources::Root()) { Resources::SetRoot(dir.path()); }
    ~AudioClipFileTest() override {
        // This body runs before the members are destroyed, so the shared root has left the
        // temporary directory by the time dir goes.
        Resources::SetRoot(oldRoot);
        Resources::Clear();
    }
    TempDir dir;
    std::string oldRoot;
};

TEST_F(AudioClipFileTest, AMissingOrUnreadableClipLogsOneLineAndYieldsNothing) {
    // The unnamed stream closes at the end of the statement, so the text is on disk before Load
    // reads it.
    std::ofstream(dir.File("garbage.wav")) << "this is not a sound file";
    for (const char* path : {"missing.wav", "garbage.wav"}) {
        // A new capture for each path, so the count below covers both loads of this path alone:
        // the second must fail without another line.
        LogCapture log;
        EXPECT_FALSE(Resources::Load<AudioClip>(path)) << path;
        EXPECT_FALSE(Resources::Load<AudioClip>(path)) << path << " again";
        ASSERT_EQ(log.Lines().size(), 1u) << path;
        EXPECT_NE(log.Lines()[0].find(path), std::string::npos) << log.Lines()[0];
    }
}
