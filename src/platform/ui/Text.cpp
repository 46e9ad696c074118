/*
 * Splits the text into styled runs and caches them until the text, base style or rich text switch
 * changes.
 */
#include "platform/ui/Text.h"

#include "platform/TypeRegistry.h"

namespace {
const bool registered = RegisterComponent<Text>("Text");
}

TextRun Text::BaseStyle() const {
    TextRun base;
    base.size = float(fontSize);
    base.color = color;
    base.bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
    base.italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic;
    return base;
}

const std::vector<TextRun>& Text::runs() const {
    TextRun base = BaseStyle();
    // The returned reference is to the cache itself, so a later call after a change rewrites what
    // the caller holds.
    if (parsed_ && parsedText_ == text && parsedBase_ == base && parsedRich_ == richText) return runs_;
    parsed_ = true;
    parsedText_ = text;
    // Stored before base.text is filled in below, so it stays comparable with a fresh BaseStyle().
    parsedBase_ = base;
    parsedRich_ = richText;
    if (richText) {
        RichText::Parse(text, base, runs_);  // the lap timer's words change every frame
    } else {
        runs_.clear();
        if (!text.empty()) {
            base.text = text;
            runs_.push_back(base);
        }
    }
    return runs_;
}

std::string Text::plainText() const {
    std::string s;
    for (const TextRun& r : runs()) s += r.text;
    return s;
}
