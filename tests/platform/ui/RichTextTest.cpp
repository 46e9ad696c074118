/*
 * Checks how text with inline markup is split into styled runs and how it reads once the markup is
 * gone. Expected runs grow from one base style, the same one handed to Parse, so a run differs
 * from it only where a tag was in force. Strip is compared where only the surviving characters
 * matter. The last two tests go through Text and TextMesh, whose runs() take the base style from
 * the component's own fields instead of a passed one.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMesh.h"

namespace {
// The relative sizes in the tests are worked out from this 30, so changing it changes their
// expected values too.
TextRun Base() {
    TextRun b;
    b.size = 30;
    b.color = Color(1, 1, 1, 1);
    return b;
}

// Starts from Base, so fields a case does not name, such as bold, keep the value Parse starts from
// and whole runs can be compared.
TextRun Styled(const std::string& text, float size, bool italic = false, Color color = Color(1, 1, 1, 1)) {
    TextRun r = Base();
    r.text = text;
    r.size = size;
    r.italic = italic;
    r.color = color;
    return r;
}
}  // namespace

TEST(RichText, RaceHudFormats) {
    struct Case {
        std::string text;
        std::vector<TextRun> runs;
    } cases[] = {
        // place and riders
        {fmt::format("<size=40>{0}</size>/{1}", 3, 8), {Styled("3", 40), Styled("/8", 30)}},
        // laps to go: the italic tags are never closed and run to the end
        {fmt::format("<i><size=40>{0}</size> to go  -  <i><size=40>{1}</size>/{2}", 4, 1, 4),
         {Styled("4", 40, true), Styled(" to go  -  ", 30, true), Styled("1", 40, true),
          Styled("/4", 30, true)}},
        // final lap
        {fmt::format("<size=29>Final Lap  </size>-  <i><size=40>{0}</size>/{1}", 4, 4),
         {Styled("Final Lap  ", 29), Styled("-  ", 30), Styled("4", 40, true), Styled("/4", 30, true)}},
        {"BEST <i>--:--:--", {Styled("BEST ", 30), Styled("--:--:--", 30, true)}},
        {"LAP <i>--:--:---", {Styled("LAP ", 30), Styled("--:--:---", 30, true)}},
        // standings row
        {fmt::format("<color=black>{0}</color>    {1}", 2, "Rider"),
         {Styled("2", 30, false, Color(0, 0, 0, 1)), Styled("    Rider", 30)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RichText::Parse(c.text, Base()), c.runs);
    }
    // One list parsed into again and again, as the HUD's texts are when their words change: no
    // run or style of an earlier text is left behind, whichever comes first.
    std::vector<TextRun> kept;
    // Both orders are needed: forwards the list shrinks from four runs to two after the third
    // case, backwards it grows from two to four.
    for (bool reversed : {false, true})
        for (size_t i = 0; i < std::size(cases); ++i) {
            // With six cases, i = 0 gives case 5 in the reversed pass, so the last text is also
            // parsed twice in a row.
            const Case& c = cases[reversed ? std::size(cases) - 1 - i : i];
            SCOPED_TRACE(c.text);
            RichText::Parse(c.text, Base(), kept);
            EXPECT_EQ(kept, c.runs);
        }
    EXPECT_EQ(
        RichText::Strip(fmt::format("<i><size=40>{0}</size> to go  -  <i><size=40>{1}</size>/{2}", 2, 3, 4)),
        "2 to go  -  3/4");
}

// The space between the tags forms a run of its own because its style differs from both
// neighbours. Sizes are relative to the base of 30: +10 gives 40 and 50% gives 15.
TEST(RichText, TagsAndValues) {
    auto runs = RichText::Parse(
        "<b>1</b><sup>st</sup> <color=#FF000080>x</color><size=+10>y</size><size=50%>z</size>", Base());
    ASSERT_EQ(runs.size(), 6u);
    EXPECT_TRUE(runs[0].bold);
    EXPECT_EQ(runs[0].text, "1");
    EXPECT_TRUE(runs[1].superscript);
    EXPECT_FALSE(runs[1].bold);
    EXPECT_EQ(runs[2].text, " ");
    EXPECT_NEAR(runs[3].color.r, 1.0f, 1e-6f);
    // The last two of the eight hex digits are alpha: 80 is 128 of 255.
    EXPECT_NEAR(runs[3].color.a, 128 / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(runs[4].size, 40);
    EXPECT_FLOAT_EQ(runs[5].size, 15);
}

// A closing tag goes back to the enclosing size, not to the base: c is 20 again, and only d
// returns to 30.
TEST(RichText, NestingRestoresTheOuterStyle) {
    auto runs = RichText::Parse("<size=20>a<size=60>b</size>c</size>d", Base());
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_FLOAT_EQ(runs[0].size, 20);
    EXPECT_FLOAT_EQ(runs[1].size, 60);
    EXPECT_FLOAT_EQ(runs[2].size, 20);
    EXPECT_FLOAT_EQ(runs[3].size, 30);
}

// An opening tag with an unknown name or an unreadable value stays as text, but a known closing
// tag is dropped even with nothing open. That is why the bad colour keeps its opening tag and
// loses its closing one.
TEST(RichText, WhatIsNotAKnownTagStaysText) {
    struct Case {
        const char* text;
        const char* plain;
    } cases[] = {
        {"a < b > c", "a < b > c"},
        {"<foo>bar</foo>", "<foo>bar</foo>"},
        {"</i>stray close", "stray close"},
        {"<size=abc>x", "<size=abc>x"},
        {"<color=nocolour>x</color>", "<color=nocolour>x"},
        {"<b", "<b"},
        {"", ""},
        {"5<<i>6", "5<6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RichText::Strip(c.text), c.plain);
    }
}

TEST(RichText, EscapedOutsideTextShowsAsTypedInsideMarkup) {
    const char* names[] = {"<size=300>Ann", "<b>Bold</b>", "</color>", "<noparse>x</noparse>", "a<b", "<", "Plain"};
    TextRun base;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        std::string row = "<color=red>1. </color>" + RichText::Escape(name) + " <i>01:02";
        EXPECT_EQ(RichText::Strip(row), std::string("1. ") + name + " 01:02");
        // The red run ends at its closing tag, so run 1 begins with the escaped name.
        auto runs = RichText::Parse(row, base);
        ASSERT_GE(runs.size(), 2u);
        EXPECT_FLOAT_EQ(runs[1].size, base.size);  // the name's markup changed nothing
        EXPECT_FALSE(runs[1].bold);
    }
}

// Names match in any case, and a three-digit value stands for doubled digits, so f becomes ff, or
// 1. For a rejected value only the return is checked, not what is left in the colour.
TEST(RichText, ColourValues) {
    struct Case {
        const char* value;
        bool ok;
        Color color;
    } cases[] = {
        {"black", true, {0, 0, 0, 1}},
        {"WHITE", true, {1, 1, 1, 1}},
        {"#f00", true, {1, 0, 0, 1}},
        {"#00ff00", true, {0, 1, 0, 1}},
        {"#0000ff00", true, {0, 0, 1, 0}},
        {"#12", false, {}},
        {"#gg0000", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Color out;
        EXPECT_EQ(RichText::ParseColor(c.value, out), c.ok);
        if (c.ok) {
            EXPECT_EQ(out, c.color);
        }
    }
}

TEST(RichText, TextComponentUsesItsOwnStyleAsBase) {
    Text t;
    t.fontSize = 24;
    t.color = Color(0, 0, 1, 1);
    t.fontStyle = FontStyle::Bold;
    t.text = "LAP <i>01:02";
    auto runs = t.runs();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_FLOAT_EQ(runs[0].size, 24);
    EXPECT_TRUE(runs[0].bold);
    EXPECT_EQ(runs[0].color, Color(0, 0, 1, 1));
    EXPECT_TRUE(runs[1].italic && runs[1].bold);
    // runs() has already been called for the old text, so a result kept across the change would
    // show here.
    t.text = "changed";
    EXPECT_EQ(t.plainText(), "changed");
    t.richText = false;
    t.text = "<b>raw</b>";
    EXPECT_EQ(t.plainText(), "<b>raw</b>");
}

TEST(RichText, WorldTextUsesTheSameMarkup) {
    TextMesh digit;
    digit.text = "<b>5</b>";
    digit.fontSize = 40;
    auto runs = digit.runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_TRUE(runs[0].bold);
    EXPECT_FLOAT_EQ(runs[0].size, 40);
    digit.richText = false;
    EXPECT_EQ(digit.runs()[0].text, "<b>5</b>");
}
