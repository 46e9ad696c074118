/*
 * Edits one line of UTF-8 text and keeps the shown text and placeholder in step with it. Typed
 * text and Backspace build a new string and pass it through SetText, which applies the limit,
 * refreshes the display and reports a real change. Focus follows the event system's selection:
 * OnSelect starts editing, and OnDeselect ends it and raises onEndEdit.
 */
#include "platform/ui/InputField.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Screen.h"
#include "platform/TypeRegistry.h"
#include "platform/ui/EventSystem.h"

namespace {
const bool registered = RegisterComponent<InputField>("InputField");

// UTF-8 bytes of the form 10xxxxxx continue a character, so counting the other bytes counts
// characters.
bool IsContinuationByte(unsigned char c) { return (c & 0xC0) == 0x80; }

size_t CharacterCount(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) n += !IsContinuationByte(c);
    return n;
}

// Splits UTF-8 text into characters (each a string of its bytes).
std::vector<std::string> Characters(const std::string& s) {
    std::vector<std::string> out;
    for (unsigned char c : s) {
        if (IsContinuationByte(c) && !out.empty())
            out.back() += char(c);
        else
            out.emplace_back(1, char(c));
    }
    return out;
}

InputField* Focused() {
    EventSystem* es = Engine::Current() ? EventSystem::current() : nullptr;
    GameObject* go = es ? es->currentSelectedGameObject() : nullptr;
    InputField* f = go ? go->GetComponent<InputField>() : nullptr;
    // Being selected is not enough: the field must also be in its editing state.
    return (f && f->isFocused()) ? f : nullptr;
}
}  // namespace

void InputField::Awake() {
    Selectable::Awake();
    // Loading fills text_ directly through fields(), so the display has to be brought up to date
    // here.
    ShowText();
}

void InputField::SetText(const std::string& s) {
    std::string old = text_;
    SetTextWithoutNotify(s);
    // Compares the text after the limit is applied: typing "d" into a full "abc" with limit 3
    // raises no event.
    if (text_ != old) onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(const std::string& s) {
    text_.clear();
    for (const std::string& ch : Characters(s)) {
        // Cuts between characters, never inside one: limit 3 turns "héllo" into "hél", which is 4
        // bytes. A limit of 0 or less means none.
        if (characterLimit > 0 && int(CharacterCount(text_)) >= characterLimit) break;
        text_ += ch;
    }
    ShowText();
}

void InputField::ShowText() const {
    if (Text* t = textComponent.get()) t->text = text_;
    if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty());
}

void InputField::Append(const std::string& utf8) {
    if (readOnly) return;
    std::string next = text_;
    for (const std::string& ch : Characters(utf8)) {
        if (ch == "\n" || ch == "\r") continue;  // one line
        if (characterLimit > 0 && int(CharacterCount(next)) >= characterLimit) break;
        next += ch;
    }
    SetText(next);
}

void InputField::DeleteLast() {
    if (readOnly || text_.empty()) return;
    auto chars = Characters(text_);
    // Drops all bytes of the last code point together, so the text is not left with half a
    // character.
    chars.pop_back();
    std::string next;
    for (const std::string& ch : chars) next += ch;
    SetText(next);
}

void InputField::TypeText(const std::string& utf8) {
    if (InputField* f = Focused()) f->Append(utf8);
}

void InputField::ActivateInputField() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(gameObject());
    // Covers a field that is still not editing after the selection call, for instance when there
    // is no event system.
    if (!focused_) OnSelect();
}

void InputField::DeactivateInputField() {
    EventSystem* es = EventSystem::current();
    if (es && es->currentSelectedGameObject() == gameObject())
        es->SetSelectedGameObject(nullptr);
    else if (focused_)
        OnDeselect();
}

void InputField::OnSelect() {
    focused_ = true;
    if (Input::touchSupported()) TouchScreenKeyboard::SetVisible(true);
}

void InputField::OnDeselect() {
    if (!focused_) return;
    // Cleared before the event, so a listener that ends editing again finds nothing to do and
    // onEndEdit is not raised twice.
    focused_ = false;
    TouchScreenKeyboard::SetVisible(false);
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(const PointerEventData&) { ActivateInputField(); }

void InputField::Update() {
    if (!focused_) return;
    // Backspace comes before Return, so a deletion in the same frame is already in the text when
    // editing ends.
    if (Input::GetKeyDown(Key::Backspace)) DeleteLast();
    if (Input::GetKeyDown(Key::Return)) DeactivateInputField();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}
