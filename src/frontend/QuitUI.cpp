/*
 * Asks through the shared popup before quitting, and on cancel clicks the remembered tab again.
 */
#include "frontend/QuitUI.h"

#include "platform/App.h"
#include "ui/PopupManager.h"

namespace {
const bool registered = RegisterComponent<QuitUI>("QuitUI");
}  // namespace

void QuitUI::OnEnable() {
    back_.Push(this, BackPriority::Scene, [this] {
        ShowQuit();
        return true;
    });
}

void QuitUI::OnDisable() { back_.Remove(); }

void QuitUI::ShowQuit() {
    // A negative index from the tab bar keeps the value already held, so Cancel still has a tab to
    // return to.
    if (helper && helper->lastIndex >= 0) lastIndex = helper->lastIndex;
    PopupManager* popups = PopupManager::instance.get();
    if (!popups) return;
    popups->Set("Are you sure want to quit?", {[this] { Quit(); }}, "Quit", [this] { Cancel(); });
}

void QuitUI::Quit() { App::Quit(); }

void QuitUI::Cancel() {
    if (helper) helper->OnClick(lastIndex);
}
