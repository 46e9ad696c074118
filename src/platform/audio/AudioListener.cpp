/*
 * Keeps the master gain of the run and picks the listener that sounds are positioned against.
 * Enabling and disabling edit a list whose last entry is the current listener, and volume changes
 * go on to the device at once.
 */
#include "platform/audio/AudioListener.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/TypeRegistry.h"
#include "platform/audio/detail/OpenAl.h"

namespace {
const bool registered = RegisterComponent<AudioListener>("AudioListener");

// The master volume belongs to the run, not to a listener or its world.
float& MasterVolume() {
    static float volume = 1;
    return volume;
}
}  // namespace

float AudioListener::volume() { return MasterVolume(); }

void AudioListener::SetVolume(float v) {
    // Values outside the range are pulled in, so 1.5 is stored as 1.
    MasterVolume() = std::clamp(v, 0.0f, 1.0f);
    audio_detail::SetListenerGain(MasterVolume());
}

AudioListener* AudioListener::current() {
    const auto& enabled = EnabledComponents::InCurrentWorld<AudioListener>();
    return enabled.empty() ? nullptr : enabled.back();
}

void AudioListener::OnEnable() { EnabledComponents::Enable(this); }

void AudioListener::OnDisable() { EnabledComponents::Disable(this); }
