#pragma once
// Rich-text markup of UI texts, parsed into styled runs for the renderer. Tags:
//   <b>  <i>  <sup>  <size=40> <size=+4> <size=-4> <size=150%>  <color=red> <color=#RRGGBB[AA]>
// each closed by its </tag>. A tag left open applies to the end of the text (the race HUD
// formats rely on that: "BEST <i>--:--:--"); a closing tag without an opening one is ignored.
// Anything else between angle brackets is ordinary text, and so is everything between <noparse>
// and </noparse>.
#include <string>
#include <vector>

#include "platform/Mathf.h"

struct TextRun {
    std::string text;
    float size = 14;
    Color color = Color::white();
    bool bold = false;
    bool italic = false;
    bool superscript = false;
    bool operator==(const TextRun&) const = default;
};

struct RichText {
    /// Runs of the text; neighbouring runs with the same style are merged, empty runs dropped.
    static std::vector<TextRun> Parse(const std::string& text, const TextRun& base);
    /// The same into `runs`, reusing its room.
    static void Parse(const std::string& text, const TextRun& base, std::vector<TextRun>& runs);
    /// Outside text (a player's name) made safe to put into markup: it shows as typed.
    static std::string Escape(const std::string& text);
    /// The text without its markup.
    static std::string Strip(const std::string& text);
    /// Named colours and #RGB, #RGBA, #RRGGBB, #RRGGBBAA; false when the text is none of those.
    static bool ParseColor(const std::string& value, Color& out);
};
