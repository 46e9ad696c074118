#pragma once
// Publishes the menu's shared button click: the scene's SoundClick hands its source to every
// widget that clicks (tabs, strip tiles, popups). Widgets call SoundClick::Play(); without a click
// source in the scene (tests, a scene built without sound) the click is simply silent.
#include "platform/Component.h"

class SoundClick : public Component {
public:
    void Start() override;
    /// Plays the shared click, if a scene published one.
    static void Play();

    static constexpr auto fields() { return std::tuple{}; }
};
