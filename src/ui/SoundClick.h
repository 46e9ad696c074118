#pragma once
// Publishes the menu's shared button click: every button pressed in the scene clicks once, and
// widgets answered without a button (a popup closed with Escape) call SoundClick::Play(). Without
// a click source in the scene (tests, a scene built without sound) the click is simply silent.
#include <tuple>

#include "platform/Object.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/PressFeedback.h"

class SoundClick : public PressFeedback {
public:
    Asset<AudioClip> clickClip;
    Ref<AudioSource> source;  // this object's source when left empty

    void Start() override;
    void OnButtonPressed(Button& pressed) override;
    /// Plays the shared click, if a scene published one.
    static void Play();
    /// Clicks this one has played.
    int clicksPlayed() const { return clicks_; }

    static constexpr auto fields() {
        using T = SoundClick;
        return std::tuple{field("clickClip", &T::clickClip), field("source", &T::source)};
    }

private:
    void PlayClick();
    int clicks_ = 0;
};
