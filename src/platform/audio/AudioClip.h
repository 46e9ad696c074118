#pragma once
// A decoded sound: 16-bit mono or stereo samples at their own rate. Clips are resources loaded by
// path (WAV, OGG or FLAC); a missing or unreadable file gives null with one log line.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace audio_detail {
struct ClipAccess;
}

class AudioClip {
public:
    AudioClip(std::string name, std::vector<int16_t> samples, int channels, int frequency);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    /// Mono clip from samples in -1..1 (generated sounds in tests and tools).
    static std::shared_ptr<AudioClip> FromFloats(std::string name, const std::vector<float>& mono,
                                                 int frequency);

    const std::string name;
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    /// Sample frames (one per channel set).
    int samples() const { return int(samples_.size()) / channels_; }
    /// Seconds at pitch 1.
    float length() const { return frequency_ > 0 ? float(samples()) / float(frequency_) : 0.0f; }
    const std::vector<int16_t>& data() const { return samples_; }

private:
    friend struct audio_detail::ClipAccess;
    std::vector<int16_t> samples_;
    int channels_ = 1;
    int frequency_ = 44100;
    // The device's copy, uploaded when first played; tied to the device that made it.
    unsigned buffer_ = 0;
    uint64_t bufferDevice_ = 0;
};
