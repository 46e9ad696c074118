#pragma once
// Renderer-internal: TrueType fonts baked into glyph atlases (stb_truetype), one per font file and
// pixel size, with the metrics the UI text layout needs.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

struct Glyph {
    // Quad relative to the pen on the baseline, pixels, y up.
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    float advance = 0;
};

class FontAtlas {
public:
    ~FontAtlas();
    /// Bakes the Latin characters of a font file at a pixel height; false when the file is unusable.
    bool Bake(const std::vector<uint8_t>& ttf, int pixelHeight);
    const Glyph* Find(uint32_t codepoint) const;
    float ascent = 0, descent = 0;  // pixels above and below the baseline (descent negative)
    int pixelHeight = 0;
    uint32_t texture = 0;  // GL, coverage in the red channel
    int width = 0, height = 0;

private:
    std::map<uint32_t, Glyph> glyphs_;
};

class FontLibrary {
public:
    /// The atlas of a font resource ("" for the default font) at a pixel size; null when no font loads.
    FontAtlas* Get(const std::string& font, bool bold, int pixelHeight);
    /// Ends a paint: large atlases no text has used for about ten seconds (a start banner's) are
    /// freed, to be baked again if a text needs them. Small ones stay, as every screen uses them.
    void EndPaint();
    void Clear();

private:
    struct Entry {
        std::unique_ptr<FontAtlas> atlas;
        float lastUse = 0;  // unscaled seconds
    };
    /// The font file, read for each bake and not kept (the atlases hold all that is drawn); empty
    /// when there is none.
    std::vector<uint8_t> ReadFont(const std::string& font, bool bold);
    std::set<std::string> missing_;
    std::map<std::tuple<std::string, bool, int>, Entry> atlases_;
    uint64_t paint_ = 0;
};

/// Decodes one UTF-8 character at `i` and moves past it (invalid bytes read as '?').
uint32_t NextCodepoint(const std::string& s, size_t& i);
