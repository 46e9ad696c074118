/*
 * Runs the panel where the player edits the rider's name: it loads the stored name when enabled,
 * allows saving only while the trimmed text is not empty, and slides clear of the touch keyboard.
 * Save refreshes the inventory read-out if there is one.
 */
#include "frontend/UsernameRider.h"

#include <string>

#include "frontend/InventoryUpdater.h"
#include "platform/GameObject.h"
#include "platform/Screen.h"
#include "platform/Transform.h"
#include "platform/Time.h"
#include "state/StaticData.h"

namespace {
const bool registered = RegisterComponent<UsernameRider>("UsernameRider");

// Surrounding spaces would make a name that looks empty in the read-out.
std::string Trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    // For two spaces, "Max" and one more space, first is 2 and the last is 4, so 3 characters are
    // kept.
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}
}  // namespace

void UsernameRider::OnEnable() {
    transform()->SetAsLastSibling();
    back_.Push(this, BackPriority::Panel, [this] {
        gameObject()->SetActive(false);
        return true;
    });
    if (InputField* f = inputField.get()) {
        // A limit set in the scene wins; zero counts as unset.
        if (f->characterLimit == 0) f->characterLimit = kMaxLength;
        f->SetTextWithoutNotify(StaticData::Username());
    }
}

void UsernameRider::OnDisable() { back_.Remove(); }

void UsernameRider::Update() {
    const bool hasName = inputField && !Trimmed(inputField->text()).empty();
    if (Button* b = saveButton.get()) b->interactable = hasName;
    target = TouchScreenKeyboard::visible() ? upPosition : Vector2(0, 0);
    if (RectTransform* p = panel.get()) {
        const Vector2 at = p->anchoredPosition();
        // Covers a share of the remaining distance each frame; the clamp makes a long frame land
        // on the target instead of overshooting.
        p->SetAnchoredPosition(at + (target - at) * Mathf::Clamp01(kFollowRate * Time::deltaTime()));
    }
}

void UsernameRider::Save() {
    const std::string name = inputField ? Trimmed(inputField->text()) : "";
    if (name.empty()) return;  // the control is off then; a scene binding must not blank the name
    StaticData::SetUsername(name);
    if (InventoryUpdater* readout = InventoryUpdater::instance.get()) readout->UpdateInventory();
}
