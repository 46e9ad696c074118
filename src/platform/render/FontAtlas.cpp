/*
 * Turns TrueType fonts into single-channel GL textures with a table of glyph boxes, and keeps one
 * atlas per font, weight and pixel height. A lookup in the library reads the font file, packs its
 * glyphs into the smallest shape that holds them, uploads the coverage and remembers the result,
 * failures included. Baking, evicting and clearing create or delete GL textures, so they need the
 * GL context current. Large atlases that go unused are dropped after a while and baked again on
 * the next request.
 */
#include "platform/render/detail/FontAtlas.h"

#include <epoxy/gl.h>
#include <stb_rect_pack.h>  // before stb_truetype, as in its implementation
#include <stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Time.h"

namespace {
const char* kSystemFonts = "/usr/share/fonts/truetype/dejavu/";

std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return {};
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// The characters the game's texts use: Latin-1 and a few typographic marks.
const std::vector<std::pair<int, int>> kRanges = {{32, 95},    {160, 96},   {0x2013, 2}, {0x2018, 3},
                                                  {0x201C, 3}, {0x2022, 1}, {0x2026, 1}, {0x20AC, 1}};
}  // namespace

// Decodes one UTF-8 character at i and moves i past it. The lead byte's high bits give the number
// of following bytes: for C3 A9, C3 >> 5 is 6, so one follows; C3 & 1F is 3, and (3 << 6) | 29
// gives E9. Reading past the end yields 0, so a cut-off sequence ends as '?'.
uint32_t NextCodepoint(const std::string& s, size_t& i) {
    auto byte = [&](size_t k) { return k < s.size() ? uint8_t(s[k]) : uint8_t(0); };
    uint8_t c = byte(i);
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0) {
        ++i;
        return '?';
    }
    uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        uint8_t b = byte(i + size_t(k));
        // Only the bytes before the bad one are skipped, so the bad one is decoded afresh as a
        // possible lead byte on the next call.
        if ((b & 0xC0) != 0x80) {
            i += size_t(k);
            return '?';
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += size_t(extra) + 1;
    return cp;
}

FontAtlas::~FontAtlas() {
    // A font that failed to bake has no texture to delete.
    if (texture) glDeleteTextures(1, &texture);
}

namespace {
// Atlas shapes from small to large: the smallest one the glyphs fit in is used.
const std::pair<int, int> kAtlasShapes[] = {{128, 128},  {256, 128},   {256, 256},   {512, 256},  {512, 512},
                                            {1024, 512}, {1024, 1024}, {2048, 1024}, {2048, 2048}};

struct PackedFont {
    std::vector<std::vector<stbtt_packedchar>> chars;  // per range of kRanges
    std::vector<uint8_t> coverage;
    int width = 0, height = 0;
};

// Packs every glyph of kRanges into the smallest atlas shape it fits, then renders them there.
bool PackGlyphs(const stbtt_fontinfo& info, int px, PackedFont& out) {
    std::vector<stbtt_pack_range> ranges;
    out.chars.assign(kRanges.size(), {});
    size_t glyphCount = 0;
    for (size_t r = 0; r < kRanges.size(); ++r) {
        // Sized once, before its address is taken: stb writes the glyph boxes through this
        // pointer, so the vector must not be resized later.
        out.chars[r].resize(size_t(kRanges[r].second));
        stbtt_pack_range range{};
        range.font_size = float(px);
        range.first_unicode_codepoint_in_range = kRanges[r].first;
        range.num_chars = kRanges[r].second;
        range.chardata_for_range = out.chars[r].data();
        ranges.push_back(range);
        glyphCount += size_t(kRanges[r].second);
    }
    std::vector<stbrp_rect> rects(glyphCount);
    for (auto [w, h] : kAtlasShapes) {
        // Each try starts from an empty bitmap of the new shape; the rectangles are gathered again
        // too, as the packer overwrites them.
        out.coverage.assign(size_t(w) * size_t(h), 0);
        stbtt_pack_context pack;
        if (!stbtt_PackBegin(&pack, out.coverage.data(), w, h, 0, 1, nullptr)) return false;
        // Small text is rendered at twice the horizontal resolution, which keeps it smoother at
        // fractional positions. It also makes the rectangles wider, so a small size can need a
        // larger shape than its height suggests.
        stbtt_PackSetOversampling(&pack, px < 24 ? 2 : 1, 1);
        int n =
            stbtt_PackFontRangesGatherRects(&pack, &info, ranges.data(), int(ranges.size()), rects.data());
        stbtt_PackFontRangesPackRects(&pack, rects.data(), n);
        // Rendering waits until every rectangle has a place, so a shape that is too small costs
        // only the packing.
        bool fits =
            std::all_of(rects.begin(), rects.begin() + n, [](const stbrp_rect& r) { return r.was_packed; });
        if (fits)
            stbtt_PackFontRangesRenderIntoRects(&pack, &info, ranges.data(), int(ranges.size()),
                                                rects.data());
        stbtt_PackEnd(&pack);
        if (fits) {
            out.width = w;
            out.height = h;
            return true;
        }
    }
    return false;
}
}  // namespace

bool FontAtlas::Bake(const std::vector<uint8_t>& ttf, int px) {
    stbtt_fontinfo info;
    if (ttf.empty() || !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0)))
        return false;
    PackedFont packed;
    if (!PackGlyphs(info, px, packed)) {
        Logf("font glyphs at {} px do not fit an atlas", px);
        return false;
    }
    // The fields are written only after packing has succeeded, so a failed bake leaves the atlas
    // as it was.
    pixelHeight = px;
    width = packed.width;
    height = packed.height;
    for (size_t r = 0; r < kRanges.size(); ++r)
        for (int k = 0; k < kRanges[r].second; ++k) {
            const stbtt_packedchar& c = packed.chars[r][size_t(k)];
            Glyph g;
            g.x0 = c.xoff;
            g.x1 = c.xoff2;
            // A glyph from 12 above to 3 below the baseline has yoff -12 and yoff2 3, which become
            // y1 = 12 and y0 = -3.
            g.y0 = -c.yoff2;  // stb measures y downwards from the baseline
            g.y1 = -c.yoff;
            g.u0 = float(c.x0) / float(width);
            g.u1 = float(c.x1) / float(width);
            g.v0 = float(c.y1) / float(height);  // bottom of the glyph in the bitmap
            g.v1 = float(c.y0) / float(height);
            g.advance = c.xadvance;
            glyphs_[uint32_t(kRanges[r].first + k)] = g;
        }
    int a = 0, d = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &a, &d, &gap);
    float scale = stbtt_ScaleForPixelHeight(&info, float(px));
    // Font units to pixels; descent is normally negative, as it lies below the baseline.
    ascent = float(a) * scale;
    descent = float(d) * scale;
    // Only the GL copy is kept: nothing reads the coverage back.
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Bitmap row 0 goes to t = 0, so v above counts rows from the top of the bitmap.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, packed.coverage.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

// Characters outside the baked ranges are shown as '?'; the result is null only when that is not
// there either.
const Glyph* FontAtlas::Find(uint32_t cp) const {
    auto it = glyphs_.find(cp);
    if (it != glyphs_.end()) return &it->second;
    it = glyphs_.find('?');
    return it == glyphs_.end() ? nullptr : &it->second;
}

// A named font that is found nowhere falls back to the system's DejaVu Sans of the same weight,
// silently. An empty result means that even this could not be read.
std::vector<uint8_t> FontLibrary::ReadFont(const std::string& font, bool bold) {
    std::string key = (font.empty() ? "DejaVuSans" : font) + (bold ? "-Bold" : "");
    // The content folder first, then the system's DejaVu fonts.
    std::vector<uint8_t> data;
    for (const std::string& path :
         {Resources::PathOf("fonts/" + key + ".ttf"), std::string(kSystemFonts) + key + ".ttf",
          std::string(kSystemFonts) + (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf")}) {
        data = ReadFile(path);
        if (!data.empty()) break;
    }
    // The set lets each missing key be logged once, not at every size asked for.
    if (data.empty() && missing_.insert(key).second) Log("font not found: " + key);
    return data;
}

FontAtlas* FontLibrary::Get(const std::string& font, bool bold, int px) {
    // Clamped before the key is made, so requests for 200 and 300 pixels share one atlas.
    px = std::clamp(px, 4, 200);
    auto key = std::make_tuple(font, bold, px);
    if (auto it = atlases_.find(key); it != atlases_.end()) {
        it->second.lastUse = Time::unscaledTime();
        return it->second.atlas.get();
    }
    auto atlas = std::make_unique<FontAtlas>();
    if (!atlas->Bake(ReadFont(font, bold), px)) {
        // The failure is stored as a null atlas, so later requests return at once and don't read
        // and pack the font again.
        atlases_[key] = {nullptr, Time::unscaledTime()};
        return nullptr;
    }
    // The library keeps ownership; the pointer holds until EndPaint evicts the atlas or Clear
    // runs, so callers should ask again for each paint.
    FontAtlas* raw = atlas.get();
    atlases_[key] = {std::move(atlas), Time::unscaledTime()};
    return raw;
}

void FontLibrary::EndPaint() {
    // A large atlas is 1 to 4 MB. Idle by the clock: software GL may paint ten frames a second.
    constexpr float kIdleSeconds = 10;
    constexpr uint64_t kCheckEvery = 60;
    constexpr int kLargePixels = 64;
    if (++paint_ % kCheckEvery != 0) return;
    const float now = Time::unscaledTime();
    for (auto it = atlases_.begin(); it != atlases_.end();) {
        const bool large = std::get<2>(it->first) > kLargePixels;
        // Null entries are kept, as dropping them would bring back the failed bake; small atlases
        // also stay until Clear.
        if (large && it->second.atlas && now - it->second.lastUse > kIdleSeconds)
            it = atlases_.erase(it);
        else
            ++it;
    }
}

// Forgets failures and logged names as well, so fonts are looked for again afterwards.
void FontLibrary::Clear() {
    atlases_.clear();
    missing_.clear();
}
