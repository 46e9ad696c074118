/*
 * Registers the loader that decodes sound files into clips, builds clips from float samples, and
 * frees a clip's device buffer with it.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

#include "platform/Resources.h"
#include "platform/audio/detail/OpenAl.h"
#include "platform/audio/detail/SoundFile.h"

namespace {
// The lambda is called at once, so the loader is registered during static initialisation.
const bool loaderRegistered = [] {
    Resources::RegisterLoader<AudioClip>([](const std::string& path) -> std::shared_ptr<AudioClip> {
        // A missing file is the store's "not found"; an unreadable one throws its own message.
        if (!Resources::Exists(path)) return nullptr;
        auto sound = audio_detail::DecodeSoundFile(Resources::PathOf(path));
        return std::make_shared<AudioClip>(path, std::move(sound.samples), sound.channels, sound.frequency);
    });
    return true;
}();
}  // namespace

// At least one channel is enforced because samples() divides by channels_.
AudioClip::AudioClip(std::string n, std::vector<int16_t> samples, int channels, int frequency)
    : name(std::move(n)),
      samples_(std::move(samples)),
      channels_(std::max(channels, 1)),
      frequency_(frequency) {}

// A buffer number means something only on the device that made it, so it is deleted only if that
// device is still the current one.
AudioClip::~AudioClip() {
    // Voices hold their clip, so nothing plays this buffer any more.
    if (buffer_ && bufferDevice_ == audio_detail::DeviceSerial() && audio_detail::Active())
        audio_detail::DeleteBuffer(buffer_);
}

std::shared_ptr<AudioClip> AudioClip::FromFloats(std::string name, const std::vector<float>& mono,
                                                 int frequency) {
    std::vector<int16_t> samples(mono.size());
    // Clamping first keeps the result within 16 bits: 1.5 becomes 32767, -1 becomes -32767, and
    // 0.5 gives 16383.5, rounded to 16384.
    std::transform(mono.begin(), mono.end(), samples.begin(),
                   [](float v) { return int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)); });
    return std::make_shared<AudioClip>(std::move(name), std::move(samples), 1, frequency);
}
