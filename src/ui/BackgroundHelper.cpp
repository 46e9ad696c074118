/*
 * Registers BackgroundHelper and hands its sprite to the changer's SetBackground, or does nothing
 * without a changer.
 */
#include "ui/BackgroundHelper.h"

#include "platform/TypeRegistry.h"

namespace {
const bool registered = RegisterComponent<BackgroundHelper>("BackgroundHelper");
}

void BackgroundHelper::Setbackground() {
    if (BackgroundChanger* c = backgroundChanger.get()) c->SetBackground(backgroundSprite.ptr);
}
