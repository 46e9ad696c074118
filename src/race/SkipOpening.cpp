/*
 * Polls for a fresh press each frame and passes the first one on to the HUD's event; skipped_
 * swallows the rest until the component is enabled again.
 */
#include "race/SkipOpening.h"

#include "platform/Input.h"
#include "race/MotocrossUIRaceManager.h"

namespace {
const bool registered = RegisterComponent<SkipOpening>("SkipOpening");

bool AnyPress() {
    for (int k = int(Key::None) + 1; k < int(Key::Count); ++k)
        if (Input::GetKeyDown(Key(k))) return true;
    for (int b = 0; b < 3; ++b)
        if (Input::GetMouseButtonDown(b)) return true;
    for (const Touch& t : Input::touches())
        if (t.phase == TouchPhase::Began) return true;
    // A game controller's buttons feed the riding axes.
    return Input::GetButton("Torque") || Input::GetButton("Brake") || Input::GetButton("Pause");
}
}  // namespace

void SkipOpening::Skip() {
    if (skipped_) return;
    // Set before the HUD is looked up, so a press with no HUD present uses up the skip too.
    skipped_ = true;
    if (auto* hud = MotocrossUIRaceManager::instance.get()) hud->onSkipOpening.Invoke();
}

void SkipOpening::Update() {
    if (AnyPress()) Skip();
}
