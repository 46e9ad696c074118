/*
 * Fills a popup, then lets one answer through and closes it. `Set` wires the buttons to `Confirm`
 * and `Cancel`; back goes through `BackPressed` to `Cancel`. Both end in `DestryoyThis`, where
 * `closed_` stops a second close, while `answered_` stops a second answer.
 */
#include "ui/Popup.h"

#include "platform/Engine.h"
#include "platform/TypeRegistry.h"
#include "platform/ui/EventSystem.h"
#include "ui/PopupManager.h"
#include "ui/SoundClick.h"

namespace {
const bool registered = RegisterComponent<Popup>("Popup");
}

void Popup::Set(const std::string& text, std::vector<Callback> callbacks, const std::string& rightLabel,
                Callback cancelAction) {
    callbacks_ = std::move(callbacks);
    cancelAction_ = std::move(cancelAction);
    // Listeners are added and none removed, so call `Set` once per popup.
    if (Button* sure = sureButton.get()) sure->onClick.AddListener([this] { Confirm(); });
    if (Text* label = rightText.get()) label->SetText(rightLabel);
    if (cancelAction_)
        if (Button* cancel = cancelButton.get()) cancel->onClick.AddListener([this] { Cancel(); });
    if (Text* t = title.get()) t->SetText(text);
    if (EventSystem* es = EventSystem::current(); es && sureButton) {
        selectedBefore_ = es->currentSelectedGameObject();
        es->SetSelectedGameObject(sureButton->gameObject());
    }
}

void Popup::Confirm() {
    if (answered_ || closed_) return;
    answered_ = true;
    // A callback may open the next popup or change scene: run copies, then close.
    auto callbacks = callbacks_;
    // Closing first restores the old selection, so a popup opened by a callback remembers that and
    // not this popup's button.
    DestryoyThis();
    for (const Callback& fn : callbacks)
        if (fn) fn();
}

void Popup::Cancel() {
    // `closed_` is not tested: the cancel button is also bound to `DestryoyThis`, and the action
    // must still run if that came first.
    if (answered_) return;
    answered_ = true;
    auto action = cancelAction_;
    DestryoyThis();
    if (action) action();
}

bool Popup::BackPressed() {
    // Back answers like the cancel button: its action (if any), then close.
    if (closed_) return false;
    if (!answered_) SoundClick::Play();  // no button pressed: back clicks as the cancel button would
    Cancel();
    return true;
}

void Popup::DestryoyThis() {
    if (closed_) return;
    closed_ = true;
    if (PopupManager* m = PopupManager::instance.get()) m->RemoveSpawned(this);
    back_.Remove();
    if (EventSystem* es = EventSystem::current()) {
        GameObject* now = es->currentSelectedGameObject();
        bool ours = now && now->transform()->IsChildOf(transform());
        // A selection that has already moved outside the popup is left where it is.
        if (ours || !now) es->SetSelectedGameObject(selectedBefore_.get());
    }
    gameObject()->SetActive(false);
    Destroy(gameObject());
}

void Popup::OnEnable() {
    if (!closed_) back_.Push(this, BackPriority::Popup, [this] { return BackPressed(); });
}

void Popup::OnDisable() { back_.Remove(); }
