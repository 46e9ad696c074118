#include "platform/audio/AudioListener.h"

#include <algorithm>
#include <vector>

#include "platform/TypeRegistry.h"
#include "platform/audio/detail/OpenAl.h"

namespace {
const bool registered = RegisterComponent<AudioListener>("AudioListener");

struct ListenerState {
    float volume = 1;
    std::vector<AudioListener*> enabled;  // in the order they were enabled
};
ListenerState& L() {
    static ListenerState s;
    return s;
}
}  // namespace

float AudioListener::volume() { return L().volume; }

void AudioListener::SetVolume(float v) {
    L().volume = std::clamp(v, 0.0f, 1.0f);
    audio_detail::SetListenerGain(L().volume);
}

AudioListener* AudioListener::current() { return L().enabled.empty() ? nullptr : L().enabled.back(); }

void AudioListener::OnEnable() {
    auto& e = L().enabled;
    e.erase(std::remove(e.begin(), e.end(), this), e.end());
    e.push_back(this);
}

void AudioListener::OnDisable() {
    auto& e = L().enabled;
    e.erase(std::remove(e.begin(), e.end(), this), e.end());
}
