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

// Only the published click answers, so a second click object in the scene does not double it.
void SoundClick::OnButtonPressed(Button&) {
    if (Published().get() == this) PlayClick();
}

void SoundClick::Play() {
    if (SoundClick* click = Published().get()) click->PlayClick();
}

void SoundClick::PlayClick() {
    if (!source || !clickClip) return;
    // A new click restarts the last one: a short tick, and no pile-up of voices on fast clicks.
    source->SetClip(clickClip);
    source->Play();
    ++clicks_;
}
