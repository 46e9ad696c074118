/*
 * Asks before quitting and routes the popup's two answers to `Quit` and `Cancel`.
 */
#include "ui/PopupUIHelper.h"

#include "platform/Log.h"
#include "platform/TypeRegistry.h"
#include "ui/PopupManager.h"

namespace {
const bool registered = RegisterComponent<PopupUIHelper>("PopupUIHelper");
}

void PopupUIHelper::ShowQuit() {
    PopupManager* popups = PopupManager::instance.get();
    if (!popups) {
        Log("no popup manager in this scene: quit not asked");
        return;
    }
    // The popup can outlive this component, so the callbacks hold a Ref and test it instead of
    // capturing a bare `this`.
    Ref<PopupUIHelper> self = this;
    popups->Set(title, {[self] {
                    if (self) self->Quit();
                }},
                right, [self] {
                    if (self) self->Cancel();
                });
}

void PopupUIHelper::Cancel() {
    if (ButtonHelper* h = helper.get()) h->OnClick(0);
}
