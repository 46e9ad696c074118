/*
 * Keeps a copy of the last text in memory beside the system clipboard and chooses which of the two
 * a read returns.
 */
#include "platform/Clipboard.h"

#include "platform/Log.h"
#include "platform/window/Window.h"

namespace {
struct State {
    std::string text;
    bool systemRefused = false;  // the last text went to memory only
};
State& S() {
    static State s;
    return s;
}
}  // namespace

bool Clipboard::SetText(const std::string& text) {
    State& s = S();
    s.text = text;
    s.systemRefused = false;
    if (!Window::IsOpen() || Window::SetClipboardText(text)) return true;
    s.systemRefused = true;
    Log("clipboard: the system clipboard refused the text; it is kept in the game only");
    return false;
}

std::string Clipboard::text() {
    const State& s = S();
    // After a refusal the system may still hold older text, so it is bypassed until a later
    // SetText succeeds or Clear resets the flag.
    if (Window::IsOpen() && !s.systemRefused)
        if (auto system = Window::clipboardText()) return *system;
    return s.text;
}

void Clipboard::Clear() { S() = {}; }
