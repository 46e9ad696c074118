#pragma once
// Publishes the menu's shared button click: the scene's SoundClick hands its source to every
// widget that clicks (tabs, strip tiles, popups). Widgets call SoundClick::Play(); without a click
// source in the scene (tests, a scene built without sound) the click is simply silent.
#include <tuple>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"

class SoundClick : public Component {
public:
    Asset<AudioClip> clickClip;
    Ref<AudioSource> source;  // this object's source when left empty

    void Start() override;
    /// Plays the shared click, if a scene published one.
    static void Play();

    static constexpr auto fields() {
        using T = SoundClick;
        return std::tuple{field("clickClip", &T::clickClip), field("source", &T::source)};
    }
};
