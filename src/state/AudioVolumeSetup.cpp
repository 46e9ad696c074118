#include "state/AudioVolumeSetup.h"

#include "platform/PlayerPrefs.h"

namespace {
const bool registered = RegisterComponent<AudioVolumeSetup>("AudioVolumeSetup");
float listenerVolume = 1;
}  // namespace

// Until the audio layer's sources and listener are in, the setup keeps the volume it is handed.

float AudioVolumeSetup::StoredVolume(const std::string& key) { return PlayerPrefs::GetFloat(key, 1); }

void AudioVolumeSetup::SetListenerVolume(float volume) { listenerVolume = volume; }

void AudioVolumeSetup::Awake() {}

void AudioVolumeSetup::OnEnable() { ApplyStored(); }

void AudioVolumeSetup::OnDisable() { ApplyStored(); }

void AudioVolumeSetup::ApplyStored() { SetVolume(StoredVolume(key), key); }

void AudioVolumeSetup::SetVolume(float volume, const std::string& k) {
    if (k == key) appliedVolume = volume;
}
