#pragma once
// Where the player hears from: the listener sits on the active camera. Its volume is the master
// gain of the whole run; it lives in the audio layer, not on a camera that dies with its scene.
#include "platform/Component.h"

class AudioListener : public Component {
public:
    /// Master gain 0..1 applied to every source.
    static float volume();
    static void SetVolume(float v);
    /// The listener heard from in the current world: the one enabled last that is still enabled
    /// (null when none).
    static AudioListener* current();

    void OnEnable() override;
    void OnDisable() override;
};
