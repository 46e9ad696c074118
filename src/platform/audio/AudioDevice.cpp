/*
 * Forwards the sound device calls to audio_detail, which holds the device state. Both ways of
 * opening then apply the stored master volume, because a volume set while no device was open
 * reached no mixer.
 */
#include "platform/audio/AudioDevice.h"

#include "platform/Log.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/detail/OpenAl.h"

bool AudioDevice::Open() {
    bool ok = audio_detail::OpenDefault();
    if (ok) audio_detail::SetListenerGain(AudioListener::volume());
    return ok;
}

bool AudioDevice::OpenLoopback(int sampleRate, int voices) {
    bool ok = audio_detail::OpenLoopback(sampleRate, voices);
    if (ok) audio_detail::SetListenerGain(AudioListener::volume());
    return ok;
}

void AudioDevice::Close() { audio_detail::Close(); }

void AudioDevice::RunSilent(const std::string& reason) {
    // Stays set for the rest of the process, so only the first reason is logged.
    static bool said = false;
    if (said) return;
    said = true;
    Log("audio: " + reason + ": no sound is played");
}

bool AudioDevice::IsOpen() { return audio_detail::Active(); }
int AudioDevice::Voices() { return audio_detail::Voices(); }
int AudioDevice::SampleRate() { return audio_detail::SampleRate(); }
void AudioDevice::RenderLoopback(std::vector<float>& stereo, int frames) {
    audio_detail::Render(stereo, frames);
}
