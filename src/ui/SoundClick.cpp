#include "ui/SoundClick.h"

#include "platform/GameObject.h"
#include "platform/TypeRegistry.h"

namespace {
const bool registered = RegisterComponent<SoundClick>("SoundClick");

// The click of the scene that started last; a weak reference, so it dies with its scene.
Ref<SoundClick>& Published() {
    static Ref<SoundClick> click;
    return click;
}
}  // namespace

void SoundClick::Start() {
    if (!source) source = GetComponent<AudioSource>();
    Published() = this;
}

void SoundClick::Play() {
    SoundClick* click = Published().get();
    if (!click || !click->source || !click->clickClip) return;
    // A new click restarts the last one: a short tick, and no pile-up of voices on fast clicks.
    click->source->SetClip(click->clickClip);
    click->source->Play();
}
