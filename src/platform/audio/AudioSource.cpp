/*
 * Holds what a source should be doing and leaves the sound itself to AudioSystem. Play, Stop,
 * Pause and SetTime only change state; the next mix reads it and starts, moves or fades device
 * voices. Enabling registers the source with the system and disabling takes it out.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/audio/AudioSystem.h"

namespace {
const bool registered = RegisterComponent<AudioSource>("AudioSource");
}

void AudioSource::Play() {
    if (!clip) return;
    playing_ = true;
    paused_ = false;
    position_ = 0;
    restart_ = true;
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    position_ = 0;
    restart_ = false;
}

void AudioSource::Pause() {
    if (playing_) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::SetTime(float seconds) {
    float length = clip ? clip->length() : 0.0f;
    position_ = std::clamp(double(seconds), 0.0, double(length));
    // A playing voice has to be started again at the new position; otherwise the next mix would
    // overwrite it with the voice's own offset.
    restart_ = playing_;
}

void AudioSource::PlayOneShot(const Asset<AudioClip>& shot, float volumeScale) {
    PlayOneShot(shot.ptr, volumeScale);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& shot, float volumeScale) {
    if (!shot || !isActiveAndEnabled()) return;
    oneShots_.push_back(OneShot{shot, std::max(volumeScale, 0.0f), 0, 0});
}

// With distances 1 and 500, 250.5 metres gives 249.5 / 499 = 0.5. Testing the near side first
// makes equal distances a hard cut, and the second test keeps the division from meeting zero.
float AudioSource::DistanceGain(float distance) const {
    if (distance <= minDistance) return 1;
    if (distance >= maxDistance || maxDistance <= minDistance) return 0;
    return (maxDistance - distance) / (maxDistance - minDistance);
}

void AudioSource::OnEnable() {
    if (AudioSystem* s = AudioSystem::Of(Engine::Current())) s->Add(this);
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    // A disabled source falls silent; the system fades its voices out.
    Stop();
    if (AudioSystem* s = AudioSystem::Of(Engine::Current())) s->Remove(this);
}

void AudioSource::OnDestroy() {
    if (Engine* e = Engine::Current())
        if (AudioSystem* s = e->FindSubsystem<AudioSystem>()) s->Remove(this);
}
