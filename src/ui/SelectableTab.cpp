/*
 * Wires the tile's button, added if the object has none, to pass the tile's id to its panel;
 * without a panel a click does nothing.
 */
#include "ui/SelectableTab.h"

#include "platform/GameObject.h"
#include "platform/TypeRegistry.h"
#include "platform/ui/Button.h"

namespace {
const bool registered = RegisterComponent<SelectableTab>("SelectableTab");
}

void SelectableTab::Start() {
    Button* b = GetComponent<Button>();
    if (!b) b = gameObject()->AddComponent<Button>();
    b->onClick.AddListener([this] { Select(); });
}

void SelectableTab::Select() {
    if (MoveablePanel* panel = p.get()) panel->SelectTab(id);
}
