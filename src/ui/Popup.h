#pragma once
// One confirmation popup (a copy of PopupManager's template): a title, a confirm button with its
// label and a cancel button. It answers once: the first confirm runs every callback, the first
// cancel (button or back/Escape) runs the cancel action, and either one closes the popup at once
// (hidden now, destroyed at the end of the frame), so a double click never buys twice.
//
// The confirm button takes the keyboard selection while the popup is open (Enter confirms, Left
// and Right move between the two buttons); closing hands the selection back.
//
// Template wiring: the confirm button needs no binding (the popup closes itself after confirming);
// the cancel button and any other close control bind DestryoyThis.
#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/ui/BackStack.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

class Popup : public Component {
public:
    using Callback = std::function<void()>;
    Ref<Text> title;
    Ref<Text> rightText;  // the confirm button's label
    Ref<Button> sureButton;
    Ref<Button> cancelButton;

    void Set(const std::string& text, std::vector<Callback> callbacks, const std::string& rightLabel,
             Callback cancelAction = nullptr);
    /// Closes without answering: out of the manager's list, hidden, destroyed at the end of the frame.
    void DestryoyThis();
    bool answered() const { return answered_; }

    void OnEnable() override;
    void OnDisable() override;

    static constexpr auto fields() {
        return std::tuple{field("title", &Popup::title), field("rightText", &Popup::rightText),
                          field("sureButton", &Popup::sureButton),
                          field("cancelButton", &Popup::cancelButton)};
    }
    static constexpr auto methods() { return std::tuple{method("DestryoyThis", &Popup::DestryoyThis)}; }

private:
    void Confirm();
    void Cancel();
    bool BackPressed();
    std::vector<Callback> callbacks_;
    Callback cancelAction_;
    bool answered_ = false;
    bool closed_ = false;
    BackHandler back_;
    Ref<GameObject> selectedBefore_;
};
