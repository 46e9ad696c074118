#pragma once
// A UI text. With richText on, the markup of RichText.h styles parts of it; runs() gives the
// styled pieces the renderer lays out in the rectangle by alignment.
#include <string>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/RichText.h"

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8
};

class Text : public Graphic {
public:
    std::string text;
    std::string font;  // font resource name; empty for the default font
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    float lineSpacing = 1;

    void SetText(const std::string& s) { text = s; }
    /// The styled runs of the current text (cached until the text or base style changes).
    const std::vector<TextRun>& runs() const;
    /// The shown characters without markup.
    std::string plainText() const;

    static constexpr auto fields() {
        return std::tuple_cat(
            Graphic::fields(),
            std::tuple{field("text", &Text::text), field("font", &Text::font),
                       field("fontSize", &Text::fontSize), field("fontStyle", &Text::fontStyle),
                       field("alignment", &Text::alignment), field("richText", &Text::richText),
                       field("lineSpacing", &Text::lineSpacing)});
    }

private:
    TextRun BaseStyle() const;
    mutable std::vector<TextRun> runs_;
    mutable std::string parsedText_;
    mutable TextRun parsedBase_;
    mutable bool parsedRich_ = false;
    mutable bool parsed_ = false;
};
