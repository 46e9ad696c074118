/*
 * Decides at start whether to ask for a rating, then shows the prompt after a delay. `Start` hides
 * it and schedules `ActivatePopup`, which saves the selection and registers a back handler; `Hide`
 * undoes both. The stored keys outlast the component and decide whether a later `Start` asks
 * again.
 */
#include "ui/RatePopup.h"

#include "frontend/LoadingManager.h"
#include "frontend/OnlineSettings.h"
#include "platform/Browser.h"
#include "platform/GameObject.h"
#include "platform/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"

namespace {
const bool registered = RegisterComponent<RatePopup>("RatePopup");
constexpr float kShowDelay = 2;  // seconds
}  // namespace

void RatePopup::Start() {
    if (GameObject* p = popup.get()) p->SetActive(false);
    LoadingManager* loader = LoadingManager::instance.get();
    bool fromRace = loader && loader->IsFromRace();
    if (fromRace && !PlayerPrefs::HasKey("dontshow") && !PlayerPrefs::HasKey("remindme"))
        Invoke([this] { ActivatePopup(); }, kShowDelay, "ActivatePopup");
}

void RatePopup::ActivatePopup() {
    GameObject* p = popup.get();
    if (!p) return;
    p->SetActive(true);
    if (EventSystem* es = EventSystem::current()) {
        selectedBefore_ = es->currentSelectedGameObject();
        if (Button* first = p->GetComponentInChildren<Button>())
            es->SetSelectedGameObject(first->gameObject());
    }
    back_.Push(this, BackPriority::Popup, [this] {
        GameObject* shown = popup.get();
        // Returns false when a hidden parent keeps the prompt off screen, so back does not close
        // something unseen.
        if (!shown || !shown->activeInHierarchy()) return false;
        Hide();
        return true;
    });
}

void RatePopup::Hide() {
    GameObject* p = popup.get();
    // A repeated call stops here; otherwise it would put back an old selection over a newer one.
    if (!p || !p->activeSelf()) return;
    back_.Remove();
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(selectedBefore_.get());
    p->SetActive(false);
}

void RatePopup::Rate() {
    SetKey("dontshow");
    // The address is a content setting; the browser refuses anything but http(s).
    std::string url = OnlineSettings::Current().storeUrl;
    if (!url.empty()) Browser::OpenUrl(url);
    Hide();
}

// `Start` tests just whether the key exists, so the stored value does not matter.
void RatePopup::SetKey(const std::string& key) { PlayerPrefs::SetString(key, "0"); }
