/*
 * Splits marked-up text into styled runs in one pass from left to right. Scan gathers plain text
 * and hands it over just before each tag it recognises, so the text gets the style in force before
 * that tag. StyleStack holds the open tags and works out the current style from them, and Builder
 * merges and stores the runs. A tag that cannot be read or applied goes back into the text as
 * written. Strip uses the same parser, so it removes just what Parse treats as markup.
 */
#include "platform/ui/RichText.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace {
enum class TagKind { Bold, Italic, Sup, Size, Color };

struct Tag {
    TagKind kind = TagKind::Bold;
    bool closing = false;
    std::string value;
};

std::string Lower(std::string s) {
    // The cast matters for bytes above 127, as in UTF-8 text: tolower is undefined for a negative
    // char other than EOF.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Unquote(std::string v) {
    // Only a matching pair is removed; a lone quote stays and later makes the value unreadable.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// Reads the tag in `body` (the text between '<' and '>'); nullopt when it is not a known tag.
std::optional<Tag> ReadTag(const std::string& body) {
    if (body.empty()) return std::nullopt;
    Tag tag;
    std::string b = body;
    if (b[0] == '/') {
        tag.closing = true;
        b = b.substr(1);
    }
    std::string name = b, value;
    if (size_t eq = b.find('='); eq != std::string::npos) {
        name = b.substr(0, eq);
        value = Unquote(b.substr(eq + 1));
    }
    name = Lower(name);
    if (name == "b")
        tag.kind = TagKind::Bold;
    else if (name == "i")
        tag.kind = TagKind::Italic;
    else if (name == "sup")
        tag.kind = TagKind::Sup;
    else if (name == "size")
        tag.kind = TagKind::Size;
    else if (name == "color")
        tag.kind = TagKind::Color;
    else
        return std::nullopt;
    bool takesValue = tag.kind == TagKind::Size || tag.kind == TagKind::Color;
    // A closing tag with a value, such as </size=4>, is ordinary text.
    if (tag.closing) return value.empty() ? std::optional<Tag>(tag) : std::nullopt;
    // Rejects both mismatches: a size or color without a value, and a b, i or sup with one.
    if (takesValue == value.empty()) return std::nullopt;
    tag.value = value;
    return tag;
}

// Reads a size relative to the one in force. With 40 current, "150%" gives 60, "+4" gives 44, "-4"
// gives 36, and "20" or "20px" gives 20; another suffix is refused.
std::optional<float> ParseSize(const std::string& v, float current) {
    if (v.empty()) return std::nullopt;
    char* end = nullptr;
    float n = std::strtof(v.c_str(), &end);
    if (end == v.c_str()) return std::nullopt;
    std::string rest(end);
    // Tested before the sign, so a signed percentage is still a share of the current size and not
    // an addition to it.
    if (rest == "%") return current * n / 100.0f;
    if (!rest.empty() && rest != "px") return std::nullopt;
    if (v[0] == '+' || v[0] == '-') return current + n;
    return n;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = char(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool SameStyle(const TextRun& a, const TextRun& b) {
    return a.size == b.size && a.color == b.color && a.bold == b.bold && a.italic == b.italic &&
           a.superscript == b.superscript;
}

// Runs being built into a list that is reused: a run it already holds keeps its text's room, so a
// text parsed again with other words of about the same length allocates nothing.
struct Builder {
    std::vector<TextRun>& runs;
    // Runs from this index on are leftovers of the previous parse, to be overwritten or cut off by
    // Finish.
    size_t used = 0;
    void Append(const TextRun& style, const std::string& s) {
        if (s.empty()) return;
        // Merging happens here, so a tag pair with nothing inside, or a stray closing tag, does
        // not split a run.
        if (used > 0 && SameStyle(runs[used - 1], style)) {
            runs[used - 1].text += s;
            return;
        }
        if (used == runs.size()) runs.emplace_back();
        TextRun& r = runs[used++];
        r.size = style.size;
        r.color = style.color;
        r.bold = style.bold;
        r.italic = style.italic;
        r.superscript = style.superscript;
        r.text.assign(s);
    }
    void Finish() { runs.resize(used); }
};

// Open tags in the order they were opened, replayed over the base style. Keeping the list, and not
// just the latest style, lets tags close in any order.
struct StyleStack {
    // The open tags' list is kept from parse to parse (a parse opens none inside another).
    explicit StyleStack(const TextRun& base) : base_(base), entries_(KeptEntries()) { entries_.clear(); }
    TextRun Current() const {
        TextRun s = base_;
        s.text.clear();
        for (const Entry& e : entries_) Apply(s, e);
        return s;
    }
    bool Push(const Tag& tag) {
        TextRun cur = Current();
        // Both values start from the current style, but Apply uses only the one that belongs to
        // the kind.
        Entry e{tag.kind, cur.size, cur.color};
        if (tag.kind == TagKind::Size) {
            auto size = ParseSize(tag.value, cur.size);
            if (!size) return false;
            // Stored as a final number: a +4 opened inside size 40 stays 44 even if the outer size
            // tag closes first.
            e.size = *size;
        } else if (tag.kind == TagKind::Color) {
            if (!RichText::ParseColor(tag.value, e.color)) return false;
        }
        entries_.push_back(e);
        return true;
    }
    // Closes the innermost open tag of that kind; a stray closing tag changes nothing.
    void Pop(TagKind kind) {
        for (size_t i = entries_.size(); i-- > 0;)
            if (entries_[i].kind == kind) {
                // Later tags stay open: after <b><i></b> the text is still italic.
                entries_.erase(entries_.begin() + long(i));
                return;
            }
    }

private:
    struct Entry {
        TagKind kind = TagKind::Bold;
        float size;
        Color color;
    };
    static void Apply(TextRun& s, const Entry& e) {
        switch (e.kind) {
            case TagKind::Bold:
                s.bold = true;
                break;
            case TagKind::Italic:
                s.italic = true;
                break;
            case TagKind::Sup:
                s.superscript = true;
                break;
            case TagKind::Size:
                s.size = e.size;
                break;
            case TagKind::Color:
                s.color = e.color;
                break;
        }
    }
    static std::vector<Entry>& KeptEntries() {
        thread_local std::vector<Entry> kept;
        return kept;
    }
    TextRun base_;
    std::vector<Entry>& entries_;
};

constexpr std::string_view kNoParse = "<noparse>", kNoParseEnd = "</noparse>";

// Calls onText with the text before each known tag, then onTag; when onTag returns false the tag's
// own characters join the following text. The callbacks must not call Scan again on the same
// thread, because they would share the pending buffer. onText may receive an empty string.
template <class OnText, class OnTag>
void Scan(const std::string& text, OnText onText, OnTag onTag) {
    size_t i = 0;
    thread_local std::string pending;  // kept from text to text, with its room
    pending.clear();
    while (i < text.size()) {
        // This match is exact, so unlike the other tag names <noparse> must be in lower case.
        if (text.compare(i, kNoParse.size(), kNoParse) == 0) {  // literal up to its end tag
            size_t from = i + kNoParse.size(), end = text.find(kNoParseEnd, from);
            // Without an end tag the rest of the text is literal; the min below then keeps the
            // index at the text's end.
            if (end == std::string::npos) end = text.size();
            pending += text.substr(from, end - from);
            i = std::min(text.size(), end + kNoParseEnd.size());
            continue;
        }
        if (text[i] == '<') {
            size_t close = text.find('>', i + 1);
            size_t reopen = text.find('<', i + 1);
            // A '<' followed by another '<' before any '>' is plain text, so in "1 < 2 <b>x" only
            // the second one starts a tag.
            if (close != std::string::npos && (reopen == std::string::npos || close < reopen)) {
                auto tag = ReadTag(text.substr(i + 1, close - i - 1));
                if (tag) {
                    onText(pending);
                    pending.clear();
                    if (onTag(*tag)) {
                        i = close + 1;
                        continue;
                    }
                    pending += text.substr(i, close - i + 1);
                    i = close + 1;
                    continue;
                }
            }
        }
        pending += text[i++];
    }
    onText(pending);
}
}  // namespace

// Names and hex digits are matched without regard to case. The output is written only on success.
bool RichText::ParseColor(const std::string& value, Color& out) {
    std::string v = Lower(value);
    static const struct {
        const char* name;
        Color color;
    } named[] = {{"black", {0, 0, 0, 1}},
                 {"white", {1, 1, 1, 1}},
                 {"red", {1, 0, 0, 1}},
                 {"green", {0, 0.5f, 0, 1}},
                 {"lime", {0, 1, 0, 1}},
                 {"blue", {0, 0, 1, 1}},
                 {"yellow", {1, 1, 0, 1}},
                 {"orange", {1, 0.647f, 0, 1}},
                 {"purple", {0.5f, 0, 0.5f, 1}},
                 {"grey", {0.5f, 0.5f, 0.5f, 1}},
                 {"gray", {0.5f, 0.5f, 0.5f, 1}},
                 {"cyan", {0, 1, 1, 1}},
                 {"magenta", {1, 0, 1, 1}},
                 {"brown", {0.647f, 0.165f, 0.165f, 1}},
                 {"lightblue", {0.678f, 0.847f, 0.902f, 1}}};
    for (const auto& n : named)
        if (v == n.name) {
            out = n.color;
            return true;
        }
    if (v.empty() || v[0] != '#') return false;
    std::string h = v.substr(1);
    // Checked up front because the conversions below would turn the -1 of a bad digit into a wrong
    // colour.
    for (char c : h)
        if (HexDigit(c) < 0) return false;
    auto byte = [&](size_t i) { return (HexDigit(h[i]) * 16 + HexDigit(h[i + 1])) / 255.0f; };
    // Times 17 doubles the digit: f gives 15 * 17 = 255, and 8 gives 136, the same as 88 in the
    // long form.
    auto nibble = [&](size_t i) { return HexDigit(h[i]) * 17 / 255.0f; };
    if (h.size() == 3 || h.size() == 4) {
        out = Color(nibble(0), nibble(1), nibble(2), h.size() == 4 ? nibble(3) : 1.0f);
        return true;
    }
    if (h.size() == 6 || h.size() == 8) {
        out = Color(byte(0), byte(2), byte(4), h.size() == 8 ? byte(6) : 1.0f);
        return true;
    }
    // Other lengths, such as five digits, are refused.
    return false;
}

std::vector<TextRun> RichText::Parse(const std::string& text, const TextRun& base) {
    std::vector<TextRun> runs;
    Parse(text, base, runs);
    return runs;
}

void RichText::Parse(const std::string& text, const TextRun& base, std::vector<TextRun>& runs) {
    Builder out{runs};
    StyleStack styles(base);
    Scan(
        text, [&](const std::string& s) { out.Append(styles.Current(), s); },
        [&](const Tag& tag) {
            if (tag.closing) {
                styles.Pop(tag.kind);
                // True even when nothing was open, so a stray closing tag is dropped from the text
                // and not shown.
                return true;
            }
            return styles.Push(tag);
        });
    out.Finish();
}

std::string RichText::Escape(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c == '<')
            out += std::string(kNoParse) + "<" + std::string(kNoParseEnd);
        else
            out += c;
    return out;
}

std::string RichText::Strip(const std::string& text) {
    // Any base will do, since only the text of the runs is used.
    TextRun base;
    std::string plain;
    for (const TextRun& r : Parse(text, base)) plain += r.text;
    return plain;
}
