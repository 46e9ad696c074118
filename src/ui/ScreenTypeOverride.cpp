/*
 * Pushes the stored layout index and the screen orientation to the scene's ScreenType elements.
 * `Start` applies them once and begins a repeating check; `CheckForChange` compares with the
 * remembered orientation and goes through `SetScreen` when it differs.
 */
#include "ui/ScreenTypeOverride.h"

#include "platform/Engine.h"
#include "platform/Singleton.h"
#include "platform/TypeRegistry.h"
#include "state/StaticData.h"
#include "ui/ScreenType.h"

namespace {
const bool registered = RegisterComponent<ScreenTypeOverride>("ScreenTypeOverride");
constexpr float kCheckEvery = 1;  // seconds
}  // namespace

void ScreenTypeOverride::Awake() { ClaimSingleton(instance, this); }

void ScreenTypeOverride::Start() {
    orientation = Screen::orientation();
    SetScreenType(StaticData::ScreenType(), orientation);
    InvokeRepeating([this] { CheckForChange(); }, kCheckEvery, kCheckEvery, "CheckForChange");
}

void ScreenTypeOverride::SetScreenType(int index, ScreenOrientation screen) {
    // Hidden ones too: the pause panel changes the layout while the race HUD is hidden.
    for (ScreenType* t : FindObjectsOfType<ScreenType>(true)) t->SetScreenType(index, screen);
}

// Does not update `orientation`, so a turn since the last check is still noticed by the next one,
// which applies the layout again.
void ScreenTypeOverride::SetScreen() { SetScreenType(StaticData::ScreenType(), Screen::orientation()); }

void ScreenTypeOverride::CheckForChange() {
    if (Screen::orientation() == orientation) return;
    orientation = Screen::orientation();
    SetScreen();
}
