#pragma once
// A one-line text entry. A tap starts editing (and asks for the on-screen keyboard on touch
// devices); typed text arrives through InputField::TypeText from the window backend, Backspace
// deletes, Return or a tap elsewhere ends editing with onEndEdit. The text component shows the
// text, the placeholder shows while it is empty.
#include <string>

#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/ValueEvent.h"

class InputField : public Selectable, public IPointerClickHandler, public ISelectHandler {
public:
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    int characterLimit = 0;  // 0: no limit; counted in characters, not bytes
    bool readOnly = false;
    ValueEvent<std::string> onValueChanged;
    ValueEvent<std::string> onEndEdit;

    const std::string& text() const { return text_; }
    void SetText(const std::string& s);
    void SetTextWithoutNotify(const std::string& s);
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    /// Text typed on the keyboard (UTF-8), delivered to the field being edited.
    static void TypeText(const std::string& utf8);

    void OnPointerClick(const PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;
    /// While editing, Left and Right stay in the field; Up and Down move on as from any control.
    void OnMove(MoveDirection direction) override {
        if (focused_ && (direction == MoveDirection::Left || direction == MoveDirection::Right)) return;
        Selectable::OnMove(direction);
    }
    void Awake() override;
    void Update() override;
    void OnDisable() override;

    static constexpr auto fields() {
        return std::tuple_cat(
            Selectable::fields(),
            std::tuple{field("text", &InputField::text_), field("textComponent", &InputField::textComponent),
                       field("placeholder", &InputField::placeholder),
                       field("characterLimit", &InputField::characterLimit),
                       field("readOnly", &InputField::readOnly),
                       field("onValueChanged", &InputField::onValueChanged),
                       field("onEndEdit", &InputField::onEndEdit)});
    }
    static constexpr auto methods() {
        return std::tuple{method("SetText", &InputField::SetText),
                          method("ActivateInputField", &InputField::ActivateInputField),
                          method("DeactivateInputField", &InputField::DeactivateInputField)};
    }

private:
    void Append(const std::string& utf8);
    void DeleteLast();
    void ShowText() const;
    std::string text_;
    bool focused_ = false;
};
