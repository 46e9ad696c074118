/*
 * Uses a stored preference to show a hint once: Start either destroys the hint or schedules Check.
 */
#include "race/GuideDetector.h"

#include "platform/Engine.h"
#include "platform/PlayerPrefs.h"

namespace {
const bool registered = RegisterComponent<GuideDetector>("GuideDetector");
}

void GuideDetector::Start() {
    if (!checkOnStart) return;
    if (PlayerPrefs::HasKey(saveKey))
        DestroyGuide();
    else
        Invoke([this] { Check(); }, delay);
}

void GuideDetector::Check() {
    // Start tests only that the key exists, so the stored name does not affect the outcome.
    PlayerPrefs::SetString(saveKey, gameObject()->name);
    if (GameObject* hint = target.get()) hint->SetActive(true);
}

void GuideDetector::DestroyGuide() {
    if (GameObject* hint = target.get()) Destroy(hint);
}
