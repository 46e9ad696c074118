/*
 * Connects the button on its own object to a list of actions: a click invokes the entry that index
 * selects at that moment.
 */
#include "ui/ActionChanger.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/TypeRegistry.h"
#include "platform/ui/Button.h"

namespace {
const bool registered = RegisterComponent<ActionChanger>("ActionChanger");
}

void ActionChanger::Start() {
    if (Button* b = GetComponent<Button>())
        b->onClick.AddListener([this] { CallAction(); });
    else
        Log("ActionChanger on " + gameObject()->name + ": no button to listen to");
}

void ActionChanger::CallAction() {
    // Checked on each call because index can change after Start; the sign test comes first so that
    // a negative value is never cast.
    if (index < 0 || size_t(index) >= nextActions.size()) {
        Log("ActionChanger on " + gameObject()->name + ": no action " + std::to_string(index));
        return;
    }
    nextActions[size_t(index)].Invoke();
}
