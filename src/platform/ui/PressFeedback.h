#pragma once
// A component told of every button press in its world while it is enabled: the place for a
// scene's shared click sound, so every button a player presses gives it, once, without each
// button being wired to it. A press is a tap, Enter on the selected button, or Press() from code.
#include "platform/Component.h"

class Button;

class PressFeedback : public Component {
public:
    virtual void OnButtonPressed(Button& pressed) = 0;

    void OnEnable() override;
    void OnDisable() override;
    /// Tells every enabled feedback of the button's world, in the order they were enabled.
    static void Notify(Button& pressed);
};
