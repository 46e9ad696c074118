/*
 * Reads a mono or stereo sound file through libsndfile into interleaved 16-bit samples held in
 * memory. Bad input throws an error that names the path, so a returned sound has at least one
 * frame.
 */
#include "platform/audio/detail/SoundFile.h"

#include <sndfile.h>

#include <memory>
#include <stdexcept>

namespace audio_detail {
namespace {
// Longer sounds belong in a stream; nothing this game plays comes near.
constexpr sf_count_t kMaxFrames = sf_count_t(44100) * 120;
}  // namespace

DecodedSound DecodeSoundFile(const std::string& fullPath) {
    SF_INFO info{};
    std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> file(sf_open(fullPath.c_str(), SFM_READ, &info), sf_close);
    if (!file)
        throw std::runtime_error("audio clip could not be read: " + fullPath + ": " + sf_strerror(nullptr));
    if (info.channels < 1 || info.channels > 2 || info.samplerate <= 0)
        throw std::runtime_error("audio clip has " + std::to_string(info.channels) + " channels at " +
                                 std::to_string(info.samplerate) + " Hz (mono or stereo only): " + fullPath);
    // Checked before the buffer is sized, which bounds the allocation: 120 s at 44100 Hz is
    // 5292000 frames.
    if (info.frames <= 0 || info.frames > kMaxFrames)
        throw std::runtime_error("audio clip is empty or too long: " + fullPath);
    DecodedSound out;
    out.channels = info.channels;
    out.frequency = info.samplerate;
    out.samples.resize(size_t(info.frames) * size_t(info.channels));
    sf_count_t got = sf_readf_short(file.get(), out.samples.data(), info.frames);
    if (got <= 0) throw std::runtime_error("audio clip could not be decoded: " + fullPath);
    // Fewer frames may be decoded than the header announced: 900 stereo frames read out of 1000
    // leave 1800 samples.
    out.samples.resize(size_t(got) * size_t(info.channels));
    return out;
}
}  // namespace audio_detail
