/*
 * Picks one set of lamps each frame from the race manager's isStarted and the time since that was
 * first seen; a missing manager counts as not started.
 */
#include "race/track/StartLights.h"

#include "platform/Time.h"
#include "race/MotocrossRaceManager.h"

namespace {
const bool registered = RegisterComponent<StartLights>("StartLights");
}  // namespace

void StartLights::Update() {
    const MotocrossRaceManager* race = MotocrossRaceManager::instance.get();
    const bool started = race && race->isStarted;
    if (!started) {
        sinceStart_ = -1;
        Show(red.get());
        return;
    }
    // The first started frame sets the clock to 0 without adding its delta, which leaves the
    // negative waiting value behind.
    sinceStart_ = sinceStart_ < 0 ? 0 : sinceStart_ + Time::deltaTime();
    Show(sinceStart_ < greenSeconds ? green.get() : off.get());
}

void StartLights::Show(GameObject* lamps) {
    // SetActive is called only on lamps whose state differs; a null choice turns all of them off.
    for (GameObject* g : {red.get(), green.get(), off.get()})
        if (g && g->activeSelf() != (g == lamps)) g->SetActive(g == lamps);
}
