#pragma once
// The home screen: continue the saved game, start a new one (confirming first when a saved game
// would be lost, then asking for the player's name) or quit (confirmed). "Back" (Escape) closes
// the name panel, else asks to quit.
#include <string>
#include <tuple>
#include <vector>

#include "platform/Component.h"
#include "platform/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/BackStack.h"
#include "platform/ui/RectTransform.h"

class Home : public Component {
public:
    Ref<Button> loadButton;           // continue
    Ref<GameObject> panelName;        // the name-entry panel
    Ref<RectTransform> panelTransform;
    Ref<InputField> inputName;
    Ref<Button> confirmName;          // the name panel's confirm, usable only with a name
    std::vector<Ref<Button>> menuButtons;  // top to bottom, for the arrow keys and Enter
    Ref<RectTransform> focusFrame;         // drawn around the button the keys point at
    static constexpr float kKeyboardLift = 286;  // canvas units the panel rises over the keyboard

    void NewGame();
    void ActivatePanel();
    void ClosePanel();
    void ConfirmNewGame();
    void Continue();
    void Quit();
    void OpenUrl(const std::string& url);
    /// The typed name without surrounding spaces.
    std::string TypedName() const;

    /// The button the arrow keys point at (-1 before the first key).
    int focused() const { return focus_; }

    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;


    static constexpr auto fields() {
        return std::tuple{field("loadButton", &Home::loadButton), field("panelName", &Home::panelName),
                          field("panelTransform", &Home::panelTransform), field("inputName", &Home::inputName),
                          field("confirmName", &Home::confirmName), field("menuButtons", &Home::menuButtons),
                          field("focusFrame", &Home::focusFrame)};
    }
    static constexpr auto methods() {
        return std::tuple{method("NewGame", &Home::NewGame), method("ActivatePanel", &Home::ActivatePanel),
                          method("ClosePanel", &Home::ClosePanel), method("ConfirmNewGame", &Home::ConfirmNewGame),
                          method("Continue", &Home::Continue), method("Quit", &Home::Quit),
                          method("OpenUrl", &Home::OpenUrl)};
    }

private:
    void MoveFocus(int step);
    void ShowFocus();
    void NavigateWithKeys();
    int focus_ = -1;
    BackHandler back_;
};
