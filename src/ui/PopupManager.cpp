/*
 * Makes popups from a template and keeps them in opening order. `Set` appends each copy,
 * `Popup::DestryoyThis` calls `RemoveSpawned` to take it out, and `Topmost` reads the list from
 * its end.
 */
#include "ui/PopupManager.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Singleton.h"
#include "platform/TypeRegistry.h"

namespace {
const bool registered = RegisterComponent<PopupManager>("PopupManager");
}

void PopupManager::Awake() { ClaimSingleton(instance, this); }

Popup* PopupManager::Set(const std::string& text, std::vector<Popup::Callback> callbacks,
                         const std::string& rightText, Popup::Callback cancelAction) {
    const GameObject* source = popupTemplate.get();
    // Checked before copying, so an unusable template leaves no stray object in the scene.
    if (!source || !source->GetComponent<Popup>()) {
        Log("popup template missing: \"" + text + "\" not asked");
        return nullptr;
    }
    GameObject* copy = Instantiate(source, container.get() ? container.get() : transform());
    // The template may be inactive; activating the copy also lets `Popup::OnEnable` register its
    // back handler.
    copy->SetActive(true);
    Popup* popup = copy->GetComponent<Popup>();
    popup->Set(text, std::move(callbacks), rightText, std::move(cancelAction));
    spawnedPopups.push_back(popup);
    return popup;
}

void PopupManager::RemoveSpawned(Popup* popup) {
    // Drops entries whose popup is gone as well, and keeps the order of the rest, which `Topmost`
    // relies on.
    spawnedPopups.erase(std::remove_if(spawnedPopups.begin(), spawnedPopups.end(),
                                       [&](const Ref<Popup>& p) { return !p.get() || p.get() == popup; }),
                        spawnedPopups.end());
}

Popup* PopupManager::Topmost() const {
    for (auto it = spawnedPopups.rbegin(); it != spawnedPopups.rend(); ++it)
        if (Popup* p = it->get()) return p;
    return nullptr;
}
