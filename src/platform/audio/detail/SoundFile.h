#pragma once
// libsndfile decoding of WAV, OGG and FLAC into 16-bit samples.
#include <cstdint>
#include <string>
#include <vector>

namespace audio_detail {
struct DecodedSound {
    std::vector<int16_t> samples;  // interleaved
    int channels = 1;
    int frequency = 44100;
};
/// Throws std::runtime_error with a plain message when the file cannot be decoded.
DecodedSound DecodeSoundFile(const std::string& fullPath);
}  // namespace audio_detail
