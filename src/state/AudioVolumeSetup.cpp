#include "state/AudioVolumeSetup.h"

#include "platform/GameObject.h"
#include "platform/PlayerPrefs.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"

namespace {
const bool registered = RegisterComponent<AudioVolumeSetup>("AudioVolumeSetup");
}

float AudioVolumeSetup::StoredVolume(const std::string& key) { return PlayerPrefs::GetFloat(key, 1); }

void AudioVolumeSetup::SetListenerVolume(float volume) { AudioListener::SetVolume(volume); }

void AudioVolumeSetup::Awake() { FindSource(); }

void AudioVolumeSetup::FindSource() {
    if (source) return;
    source = GetComponent<AudioSource>();
    // The source's own level is its place in the mix (a quiet skid under the engine); the
    // player's volume scales it.
    if (source) baseVolume = source->volume;
}

void AudioVolumeSetup::OnEnable() { ApplyStored(); }

void AudioVolumeSetup::OnDisable() { ApplyStored(); }

void AudioVolumeSetup::ApplyStored() { SetVolume(StoredVolume(key), key); }

void AudioVolumeSetup::SetVolume(float volume, const std::string& k) {
    if (k != key) return;
    FindSource();
    if (source) source->volume = baseVolume * volume;
}
