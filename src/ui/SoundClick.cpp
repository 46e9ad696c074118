#include "ui/SoundClick.h"

#include "platform/TypeRegistry.h"

namespace {
const bool registered = RegisterComponent<SoundClick>("SoundClick");
}

void SoundClick::Start() {}

void SoundClick::Play() {}
