#pragma once
// The home screen: continue the saved game, start a new one (confirming first when a saved game
// would be lost, then asking for the player's name) or quit (confirmed). "Back" (Escape) closes
// the name panel, else asks to quit.
#include <string>
#include <tuple>

#include "platform/Component.h"
#include "platform/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/BackStack.h"
#include "platform/ui/RectTransform.h"

class Home : public Component {
public:
    Ref<Button> loadButton;           // continue
    Ref<Button> newGameButton;        // where the keys start when there is nothing to continue
    Ref<GameObject> panelName;        // the name-entry panel
    Ref<RectTransform> panelTransform;
    Ref<InputField> inputName;
    Ref<Button> confirmName;          // the name panel's confirm, usable only with a name
    Ref<RectTransform> focusFrame;    // drawn around the selected button (arrow keys, Enter)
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

    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;


    static constexpr auto fields() {
        return std::tuple{field("loadButton", &Home::loadButton), field("newGameButton", &Home::newGameButton), field("panelName", &Home::panelName),
                          field("panelTransform", &Home::panelTransform), field("inputName", &Home::inputName),
                          field("confirmName", &Home::confirmName), field("focusFrame", &Home::focusFrame)};
    }
    static constexpr auto methods() {
        return std::tuple{method("NewGame", &Home::NewGame), method("ActivatePanel", &Home::ActivatePanel),
                          method("ClosePanel", &Home::ClosePanel), method("ConfirmNewGame", &Home::ConfirmNewGame),
                          method("Continue", &Home::Continue), method("Quit", &Home::Quit),
                          method("OpenUrl", &Home::OpenUrl)};
    }

private:
    void ShowFocus();
    void SelectFirstButton();
    BackHandler back_;
};
