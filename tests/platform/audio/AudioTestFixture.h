#pragma once
// Listening to the real mixer: OpenAL's loopback device renders what a player would hear into
// memory, one engine frame at a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"

namespace audiotest {

constexpr int kRate = 44100;
constexpr float kFrame = 1.0f / 60.0f;

/// A looping sine of whole cycles in one second, so the loop itself has no seam.
inline std::shared_ptr<AudioClip> Tone(float hz, float seconds = 1, float amplitude = 0.5f) {
    std::vector<float> s(size_t(seconds * kRate));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = amplitude * std::sin(2 * float(M_PI) * hz * float(i) / kRate);
    return AudioClip::FromFloats("tone" + std::to_string(int(hz)), s, kRate);
}

inline float Rms(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
    to = std::min(to, s.size());
    if (to <= from) return 0;
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
    return float(std::sqrt(sum / double(to - from)));
}

/// Frequency from rising zero crossings.
inline float Frequency(const std::vector<float>& s) {
    int first = -1, last = -1, count = 0;
    for (size_t i = 1; i < s.size(); ++i)
        if (s[i - 1] < 0 && s[i] >= 0) {
            if (first < 0) first = int(i);
            last = int(i);
            ++count;
        }
    return count > 1 ? float(count - 1) * kRate / float(last - first) : 0.0f;
}

/// Strength of one frequency (Goertzel), in the signal's own units.
inline float Strength(const std::vector<float>& s, float hz) {
    double w = 2 * M_PI * hz / kRate, c = 2 * std::cos(w), s1 = 0, s2 = 0;
    for (float x : s) {
        double s0 = x + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return float(std::sqrt(s1 * s1 + s2 * s2 - c * s1 * s2) * 2 / double(s.size()));
}

/// Largest jump between neighbouring samples: a click shows as a jump far above a tone's slope.
inline float LargestStep(const std::vector<float>& s) {
    float m = 0;
    for (size_t i = 1; i < s.size(); ++i) m = std::max(m, std::fabs(s[i] - s[i - 1]));
    return m;
}

class LoopbackTest : public ::testing::Test {
protected:
    explicit LoopbackTest(int voices = 32) {
        opened = AudioDevice::OpenLoopback(kRate, voices);
        AudioListener::SetVolume(1);
        listener = engine.CreateObject("Listener");
        listener->AddComponent<AudioListener>();
    }
    ~LoopbackTest() override {
        AudioListener::SetVolume(1);
        engine.DestroyImmediate(listener);
        AudioDevice::Close();
    }
    void SetUp() override { ASSERT_TRUE(opened) << "the OpenAL loopback device must open"; }

    AudioSource* MakeSource(const std::shared_ptr<AudioClip>& clip, Vector3 at = Vector3(0),
                            float blend = 0) {
        GameObject* go = engine.CreateObject("Source");
        go->transform()->SetPosition(at);
        auto* s = go->AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->clip.Set(clip);
        s->loop = true;
        s->spatialBlend = blend;
        return s;
    }

    /// Runs engine frames for `seconds` and returns the mono mix (left + right) heard meanwhile.
    std::vector<float> Listen(float seconds) {
        std::vector<float> mono, stereo;
        int frames = int(seconds / kFrame + 0.5f);
        for (int f = 0; f < frames; ++f) {
            engine.Frame(kFrame);
            AudioDevice::RenderLoopback(stereo, kRate / 60);
            for (size_t i = 0; i + 1 < stereo.size(); i += 2) mono.push_back(stereo[i] + stereo[i + 1]);
        }
        return mono;
    }

    bool opened = false;
    Engine engine;
    GameObject* listener = nullptr;
};

}  // namespace audiotest
