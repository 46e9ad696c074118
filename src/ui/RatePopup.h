#pragma once
// The rate-the-game prompt: shown 2 s after the menu opens when the player comes from a race, unless
// the player chose "dontshow" (never again) or "remindme" (not until the home screen has been
// shown again; the home screen deletes that key). The prompt's buttons call SetKey with their key;
// back (Escape) only hides it. While it shows, its first button holds the keyboard selection.
#include <string>

#include "platform/Component.h"
#include "platform/TypeRegistry.h"
#include "platform/ui/BackStack.h"

class RatePopup : public Component {
public:
    Ref<GameObject> popup;  // the prompt, hidden at start

    void SetKey(const std::string& key);
    void ActivatePopup();
    /// The prompt's rate button: the store listing in the browser, and never the prompt again.
    void Rate();
    void Hide();

    void Start() override;

    static constexpr auto fields() { return std::tuple{field("popup", &RatePopup::popup)}; }
    static constexpr auto methods() {
        return std::tuple{method("SetKey", &RatePopup::SetKey),
                          method("ActivatePopup", &RatePopup::ActivatePopup),
                          method("Rate", &RatePopup::Rate), method("Hide", &RatePopup::Hide)};
    }

private:
    BackHandler back_;
    Ref<GameObject> selectedBefore_;
};
