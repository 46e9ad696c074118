#pragma once
// The clipboard the player pastes from: the system's while the game has a window, an in-memory
// one otherwise (headless runs, tests), so a copied text can always be read back.
#include <string>

struct Clipboard {
    /// Puts `text` on the clipboard; false (with a log line) when the system refuses it, in which
    /// case the text is still kept in memory and read back from there.
    static bool SetText(const std::string& text);
    /// The clipboard's text; empty when it holds none.
    static std::string text();
    /// Forgets the in-memory text (tests).
    static void Clear();
};
