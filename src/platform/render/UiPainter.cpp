/*
 * Turns the UI's graphics into textured, coloured triangles and draws them with OpenGL. Paint
 * opens with BeginPaint, hands the graphics in draw order to emitters by kind, and closes with
 * EndPaint; PaintPanel does the same for plain lines of text. An emitter first calls Use with the
 * texture, alpha-only flag and clip it needs, then appends to the shared vertices_. Use flushes
 * the pending batch when that state changes, so neighbours with equal state share one draw call.
 * Positions are screen units with y upward until Flush applies the optional vertical flip.
 */
#include "platform/render/detail/UiPainter.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <span>

#include "platform/GameObject.h"
#include "platform/Screen.h"
#include "platform/render/detail/GpuCache.h"
#include "platform/render/detail/ShaderLibrary.h"
#include "platform/ui/Image.h"
#include "platform/ui/LineChart.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenTransition.h"
#include "platform/ui/Text.h"
#include "platform/ui/detail/UISystem.h"

namespace {
// Maps a point of the unit square of a rectangle to the screen through its world corners.
struct Frame {
    Vector2 origin, ex, ey;  // bottom-left corner, full width and full height edges
    // The edges are vectors, so a rotated rectangle needs no special case, and s or t outside 0 to
    // 1 reaches beyond it, as overhanging glyphs do.
    Vector2 At(float s, float t) const { return origin + ex * s + ey * t; }
};

Frame FrameOf(const RectTransform& rt) {
    auto c = rt.GetWorldCorners();  // bottom-left, top-left, top-right, bottom-right
    // The top-right corner is left out: three corners fix a parallelogram, which is what a Frame
    // can describe.
    Vector2 bl(c[0]), tl(c[1]), br(c[3]);
    return {bl, br - bl, tl - bl};
}

Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// A part of a texture, addressed by fractions of that part; a fraction above 1 runs past its end,
// which is how tiled images repeat.
struct UvRect {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    float U(float s) const { return u0 + (u1 - u0) * s; }
    float V(float t) const { return v0 + (v1 - v0) * t; }
};

// Appends the part s0..s1 by t0..t1 of the frame as two triangles sharing the diagonal from
// bottom-left to top-right. Texture fractions are given apart from the position, since sliced and
// tiled images map the two differently.
void Quad(std::vector<UiVertex>& out, const Frame& f, float s0, float t0, float s1, float t1,
          const UvRect& uv, float us0, float vt0, float us1, float vt1, const Color& c) {
    Vector2 p00 = f.At(s0, t0), p10 = f.At(s1, t0), p11 = f.At(s1, t1), p01 = f.At(s0, t1);
    UiVertex a{p00.x, p00.y, uv.U(us0), uv.V(vt0), c.r, c.g, c.b, c.a};
    UiVertex b{p10.x, p10.y, uv.U(us1), uv.V(vt0), c.r, c.g, c.b, c.a};
    UiVertex d{p11.x, p11.y, uv.U(us1), uv.V(vt1), c.r, c.g, c.b, c.a};
    UiVertex e{p01.x, p01.y, uv.U(us0), uv.V(vt1), c.r, c.g, c.b, c.a};
    out.insert(out.end(), {a, b, d, a, d, e});
}

// Where a ray from a point inside the unit square leaves it.
Vector2 RayToSquareEdge(Vector2 from, float degrees) {
    Vector2 d(std::cos(degrees * Mathf::Deg2Rad), std::sin(degrees * Mathf::Deg2Rad));
    // The nearest side the ray heads for wins; a direction component near zero is left out to
    // avoid dividing by it. From (0.5, 0.5) at 0 degrees t is 0.5 and the exit is (1, 0.5).
    float t = 1e9f;
    if (d.x > 1e-6f) t = std::min(t, (1 - from.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, -from.x / d.x);
    if (d.y > 1e-6f) t = std::min(t, (1 - from.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, -from.y / d.y);
    // Clamping removes rounding that would leave a point just outside the square.
    return glm::clamp(from + d * t, Vector2(0), Vector2(1));
}

// Centre, start angle and sweep (degrees, negative = clockwise) of a radial fill.
void RadialShape(const Image& img, Vector2& centre, float& start, float& sweep) {
    int o = std::clamp(img.fillOrigin, 0, 3);
    float f = img.clampedFillAmount();
    bool cw = img.fillClockwise;
    switch (img.fillMethod) {
        case FillMethod::Radial90: {
            const Vector2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            // Directions from each corner along the diagonal; the sweep starts 45 degrees to one
            // side. Corner 0 clockwise starts at 90 degrees, and half full it sweeps down to 45.
            const float inward[4] = {45, -45, -135, 135};
            centre = corners[o];
            start = cw ? inward[o] + 45 : inward[o] - 45;
            sweep = (cw ? -90.0f : 90.0f) * f;
            break;
        }
        case FillMethod::Radial180: {
            const Vector2 edges[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            // Directions from the middle of an edge straight into the square. The bottom edge
            // clockwise starts at 180 degrees and ends at 0 when full.
            const float inward[4] = {90, 0, -90, 180};
            centre = edges[o];
            start = cw ? inward[o] + 90 : inward[o] - 90;
            sweep = (cw ? -180.0f : 180.0f) * f;
            break;
        }
        default: {
            // The order differs from the edge table above: origin 1 is the right side here and the
            // left side there.
            const float starts[4] = {-90, 0, 90, 180};  // bottom, right, top, left
            centre = {0.5f, 0.5f};
            start = starts[o];
            sweep = (cw ? -360.0f : 360.0f) * f;
            break;
        }
    }
}

void RadialFill(std::vector<UiVertex>& out, const Frame& f, const UvRect& uv, const Image& img,
                const Color& c) {
    Vector2 centre;
    float start = 0, sweep = 0;
    RadialShape(img, centre, start, sweep);
    if (std::abs(sweep) < 1e-3f) return;
    // Angles along the sweep, with the square's corners added so no corner is cut off.
    std::vector<float> angles;
    // One step for every 6 degrees, so a full turn has 60, and at least two for small sweeps.
    int steps = std::max(2, int(std::ceil(std::abs(sweep) / 6.0f)));
    for (int i = 0; i <= steps; ++i) angles.push_back(start + sweep * float(i) / float(steps));
    float lo = std::min(start, start + sweep), hi = std::max(start, start + sweep);
    // atan2 yields -180 to 180, but a sweep can leave that range: counter-clockwise from 180 it
    // may reach 540, where the bottom-left corner, at -135, is found as 225. Shifting by k brings
    // such corners in; repeats are merged below.
    for (float k = -720; k <= 720; k += 90) {
        for (Vector2 corner : {Vector2(1, 1), Vector2(0, 1), Vector2(0, 0), Vector2(1, 0)}) {
            Vector2 d = corner - centre;
            // A corner that is itself the centre of a quarter fill has no direction.
            if (glm::length(d) < 1e-4f) continue;
            float a = std::atan2(d.y, d.x) * Mathf::Rad2Deg + k;
            if (a > lo && a < hi) angles.push_back(a);
        }
    }
    // Ascending order for a clockwise sweep too, so neighbours in the list bound one triangle and
    // the triangles wind alike.
    std::sort(angles.begin(), angles.end());
    angles.erase(
        std::unique(angles.begin(), angles.end(), [](float a, float b) { return std::abs(a - b) < 1e-3f; }),
        angles.end());
    Vector2 pc = f.At(centre.x, centre.y);
    UiVertex vc{pc.x, pc.y, uv.U(centre.x), uv.V(centre.y), c.r, c.g, c.b, c.a};
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        Vector2 a = RayToSquareEdge(centre, angles[i]), b = RayToSquareEdge(centre, angles[i + 1]);
        Vector2 pa = f.At(a.x, a.y), pb = f.At(b.x, b.y);
        out.push_back(vc);
        out.push_back({pa.x, pa.y, uv.U(a.x), uv.V(a.y), c.r, c.g, c.b, c.a});
        out.push_back({pb.x, pb.y, uv.U(b.x), uv.V(b.y), c.r, c.g, c.b, c.a});
    }
}

// Pixel sizes that fonts are baked at, so animated text sizes do not bake an atlas per frame. Large
// sizes take the next of a few steps up and are drawn a little smaller: a zooming banner shares
// three or four atlases instead of baking one of up to 4 MB every eight pixels.
int BakeSize(float px) {
    int p = std::max(4, int(std::lround(px)));
    // Up to 32 pixels a size is kept exactly; up to 64 it goes to the nearest multiple of four, 45
    // to 44 and 46 to 48. Beyond that 90 takes 100, and anything over 160 takes 200, to be scaled
    // when drawn.
    if (p <= 32) return p;
    if (p <= 64) return (p + 2) / 4 * 4;
    for (int step : {80, 100, 128, 160})
        if (p <= step) return step;
    return 200;
}

// A glyph with its place in local units. x counts from the start of its word until finishWord adds
// the pen position, then from the start of the line; baseline is the lift above the line's own
// baseline. The pointers are borrowed from the font library, not owned.
struct PlacedGlyph {
    const Glyph* glyph;
    FontAtlas* atlas;
    float x, baseline, scale, shear;
    Color color;
};

// One laid-out line in local units: width serves the horizontal alignment, height the step to the
// next line, ascent and descent the place of the baseline.
struct Line {
    std::vector<PlacedGlyph> glyphs;
    float width = 0, ascent = 0, descent = 0, height = 0;
};
}  // namespace

// A text's lines, kept from text to text and frame to frame: laying out allocates nothing once the
// lists have grown. `used` of them hold the current text's.
struct UiPainter::TextScratch {
    std::vector<Line> lines;
    size_t used = 0;
    std::vector<PlacedGlyph> word;

    // Reuses an old line and the capacity of its glyph list where there is one. Adding a new line
    // can move the others in memory, so a Line reference taken earlier must be fetched again with
    // Last().
    Line& NewLine() {
        if (used == lines.size()) lines.emplace_back();
        Line& l = lines[used++];
        l.glyphs.clear();
        l.width = l.ascent = l.descent = l.height = 0;
        return l;
    }
    // Needs used to be at least 1, which LayOutLines ensures by opening a line before anything
    // else.
    Line& Last() { return lines[used - 1]; }
};

UiPainter::UiPainter() = default;
UiPainter::~UiPainter() { Release(); }

// Needs the GL context current if anything was created, also when the destructor calls it. Zeroing
// the names lets BeginPaint create them anew, and capacity_ must go with them: otherwise Flush
// would write into a new buffer that has no storage.
void UiPainter::Release() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    vao_ = vbo_ = 0;
    capacity_ = 0;
    fonts_.Clear();
}

void UiPainter::EmitImage(const Image& img, GpuCache* gpu) {
    const RectTransform* rt = img.rectTransform();
    if (!rt) return;
    Color c = img.DrawColor();
    if (c.a <= 0.001f) return;
    Frame f = FrameOf(*rt);
    Sprite* sprite = img.sprite.get();
    UvRect uv;
    uint32_t tex = 0;
    Vector2 spriteSize(1, 1);
    if (sprite && sprite->texture && gpu) {
        tex = gpu->Texture(*sprite->texture);
        float tw = float(std::max(1, sprite->texture->width)),
              th = float(std::max(1, sprite->texture->height));
        Vector4 r = sprite->rect;
        // An empty rectangle stands for the whole texture, which also keeps the divisions by
        // spriteSize below from meeting zero.
        if (r.z <= 0 || r.w <= 0) r = Vector4(0, 0, tw, th);
        uv = {r.x / tw, r.y / th, (r.x + r.z) / tw, (r.y + r.w) / th};
        spriteSize = Vector2(r.z, r.w);
    }
    // Must come before vertices are added, because it flushes what is pending under the old state.
    // Without a texture the white one leaves the plain colour.
    Use(tex ? tex : white_, false, ClipOf(img));
    Rect local = rt->rect();
    if (img.preserveAspect && img.type != ImageType::Sliced && img.type != ImageType::Tiled &&
        local.width > 0 && local.height > 0) {
        // Shrinks the frame along one axis and centres it. A 200 by 100 sprite in a square
        // rectangle has want 2 and have 1, so it takes half the height and starts a quarter of the
        // way up.
        float want = spriteSize.x / spriteSize.y, have = local.width / local.height;
        if (want > have) {
            float h = have / want;
            f.origin += f.ey * ((1 - h) * 0.5f);
            f.ey *= h;
        } else {
            float w = want / have;
            f.origin += f.ex * ((1 - w) * 0.5f);
            f.ex *= w;
        }
    }
    switch (img.type) {
        case ImageType::Sliced: {
            Vector4 b = sprite ? sprite->border : Vector4(0);  // left, bottom, right, top (pixels)
            float w = std::max(local.width, 1e-3f), h = std::max(local.height, 1e-3f);
            // Borders take one local unit per pixel until they no longer fit: 20 and 20 in a width
            // of 30 give 0.75, so 15 each and no middle.
            float kx = std::min(1.0f, w / std::max(b.x + b.z, 1e-3f)),
                  ky = std::min(1.0f, h / std::max(b.y + b.w, 1e-3f));
            float xs[4] = {0, b.x * kx / w, 1 - b.z * kx / w, 1},
                  ys[4] = {0, b.y * ky / h, 1 - b.w * ky / h, 1};
            // Texture cuts use the unshrunk borders, so a squeezed corner still shows its whole
            // picture.
            float us[4] = {0, b.x / spriteSize.x, 1 - b.z / spriteSize.x, 1};
            float vs[4] = {0, b.y / spriteSize.y, 1 - b.w / spriteSize.y, 1};
            // Nine cells from the cut lines; a column or row without extent is skipped, as with a
            // zero border or a middle squeezed away.
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i)
                    if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
                        Quad(vertices_, f, xs[i], ys[j], xs[i + 1], ys[j + 1], uv, us[i], vs[j], us[i + 1],
                             vs[j + 1], c);
            break;
        }
        case ImageType::Tiled: {
            // Whole-texture sprites repeat through the sampler; others are stretched.
            bool whole = uv.u0 == 0 && uv.v0 == 0 && uv.u1 == 1 && uv.v1 == 1;
            // Repeats so that one texture pixel covers one local unit: 256 units across a 64-pixel
            // sprite give rx = 4.
            float rx = whole ? local.width / spriteSize.x : 1, ry = whole ? local.height / spriteSize.y : 1;
            Quad(vertices_, f, 0, 0, 1, 1, uv, 0, 0, rx, ry, c);
            break;
        }
        case ImageType::Filled: {
            float a = img.clampedFillAmount();
            if (img.fillMethod == FillMethod::Horizontal) {
                // Origin 1 fills from the right: an amount of 0.25 covers 0.75 to 1. The same
                // fractions serve as texture coordinates, so the picture is uncovered rather than
                // squeezed.
                float s0 = img.fillOrigin == 1 ? 1 - a : 0, s1 = img.fillOrigin == 1 ? 1 : a;
                if (a > 0) Quad(vertices_, f, s0, 0, s1, 1, uv, s0, 0, s1, 1, c);
            } else if (img.fillMethod == FillMethod::Vertical) {
                float t0 = img.fillOrigin == 1 ? 1 - a : 0, t1 = img.fillOrigin == 1 ? 1 : a;
                if (a > 0) Quad(vertices_, f, 0, t0, 1, t1, uv, 0, t0, 1, t1, c);
            } else {
                RadialFill(vertices_, f, uv, img, c);
            }
            break;
        }
        case ImageType::Simple:
            Quad(vertices_, f, 0, 0, 1, 1, uv, 0, 0, 1, 1, c);
            break;
    }
}

// Covers the whole screen whatever rectangle or mask the graphic has, as one quad when the effect
// is complete and otherwise as a grid of cells, each faded by CoverAt.
void UiPainter::EmitTransition(const ScreenTransition& cover, GpuCache* gpu) {
    Color c = cover.DrawColor();
    if (c.a <= 0.001f || cover.effectFactor <= 0) return;
    uint32_t tex = 0;
    if (Sprite* s = cover.sprite.get(); s && s->texture && gpu) tex = gpu->Texture(*s->texture);
    Use(tex ? tex : white_, false, Clip{});
    float sw = float(std::max(1, Screen::width())), sh = float(std::max(1, Screen::height()));
    Frame screen{Vector2(0), Vector2(sw, 0), Vector2(0, sh)};
    const UvRect whole;
    if (cover.effectFactor >= 1) {
        Quad(vertices_, screen, 0, 0, 1, 1, whole, 0, 0, 1, 1, c);
        return;
    }
    // Rows follow from the screen's shape to keep cells about square: 32 columns at 1920 by 1080
    // give 18 rows.
    int cols = std::max(1, cover.columns), rows = std::max(1, int(std::lround(cols * sh / sw)));
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i) {
            float s0 = float(i) / cols, s1 = float(i + 1) / cols, t0 = float(j) / rows,
                  t1 = float(j + 1) / rows;
            // One sample at the centre decides the whole cell.
            float a = cover.CoverAt((s0 + s1) * 0.5f, (t0 + t1) * 0.5f);
            if (a <= 0) continue;
            Color cell = c;
            cell.a *= a;
            // Position and texture use the same fractions, so the cells together show one
            // continuous picture.
            Quad(vertices_, screen, s0, t0, s1, t1, whole, s0, t0, s1, t1, cell);
        }
}

void UiPainter::EmitLineChart(const LineChart& chart) {
    const RectTransform* rt = chart.rectTransform();
    const Color tint = chart.DrawColor();
    if (!rt || tint.a <= 0.001f) return;
    const Frame f = FrameOf(*rt);
    Use(white_, false, ClipOf(chart));
    const UvRect uv;
    for (const ChartBar& b : chart.bars) {
        // left, right and height are fractions of the chart's rectangle; bars stand on its bottom
        // edge, and the height is cut at the top edge below.
        if (b.right <= b.left || b.height <= 0) continue;
        Quad(vertices_, f, b.left, 0, b.right, std::min(b.height, 1.0f), uv, 0, 0, 1, 1,
             Multiply(b.color, tint));
    }
    for (const ChartLine& line : chart.lines) {
        const Color c = Multiply(line.color, tint);
        // Each segment needs a point before it, so a line with fewer than two points draws
        // nothing.
        for (size_t i = 1; i < line.points.size(); ++i) {
            const Vector2 a = f.At(line.points[i - 1].x, line.points[i - 1].y);
            const Vector2 b = f.At(line.points[i].x, line.points[i].y);
            const Vector2 along = b - a;
            const float length = glm::length(along);
            // Repeated points give no direction to divide by. Lengths here are in screen units, so
            // the thickness does not stretch with the rectangle.
            if (length < 1e-4f) continue;
            // Half the width each side, and half the width past each end so joints close.
            const Vector2 dir = along / length, side = Vector2(-dir.y, dir.x) * (line.width * 0.5f);
            const Vector2 p0 = a - dir * (line.width * 0.5f), p1 = b + dir * (line.width * 0.5f);
            const UiVertex v00{p0.x - side.x, p0.y - side.y, 0, 0, c.r, c.g, c.b, c.a};
            const UiVertex v01{p0.x + side.x, p0.y + side.y, 0, 0, c.r, c.g, c.b, c.a};
            const UiVertex v10{p1.x - side.x, p1.y - side.y, 0, 0, c.r, c.g, c.b, c.a};
            const UiVertex v11{p1.x + side.x, p1.y + side.y, 0, 0, c.r, c.g, c.b, c.a};
            vertices_.insert(vertices_.end(), {v00, v10, v11, v00, v11, v01});
        }
    }
}

void UiPainter::EmitRawImage(const RawImage& img, GpuCache& gpu) {
    const RectTransform* rt = img.rectTransform();
    Color c = img.DrawColor();
    if (!rt || c.a <= 0.001f) return;
    uint32_t tex = img.texture ? gpu.Texture(*img.texture.get()) : 0;
    Use(tex ? tex : white_, false, ClipOf(img));
    Vector4 r = img.uvRect;
    // uvRect holds a corner and a size, while UvRect wants two opposite corners.
    Quad(vertices_, FrameOf(*rt), 0, 0, 1, 1, UvRect{r.x, r.y, r.x + r.z, r.y + r.w}, 0, 0, 1, 1, c);
}

// Breaks a text's runs into lines of placed glyphs, wrapping words at the rectangle's width `w`
// (local units): s.lines[0, s.used), none when no font can be baked.
void UiPainter::LayOutLines(const Text& text, float w, float unitsToScreen, TextScratch& s) {
    // Glyphs gather in word until a space, a newline or the end of the text; finishWord then moves
    // them to the current line, or to a new one if they do not fit. penX is where the next word
    // starts on that line.
    FontLibrary& fonts = fonts_;
    const Color base = text.DrawColor();
    const float spacing = text.lineSpacing > 0 ? text.lineSpacing : 1;
    s.used = 0;
    s.NewLine();
    std::vector<PlacedGlyph>& word = s.word;
    word.clear();
    float wordWidth = 0, penX = 0;
    auto finishWord = [&]() {
        Line& line = s.Last();
        // A word too wide for any line stays on an empty one and overflows, since wrapping would
        // not help it. The small allowance keeps rounding from wrapping text that fits exactly.
        if (!line.glyphs.empty() && penX + wordWidth > w + 0.01f && wordWidth > 0) {
            // Wrap: the word starts the next line.
            s.NewLine();
            penX = 0;
        }
        Line& target = s.Last();
        for (PlacedGlyph g : word) {
            g.x += penX;
            target.glyphs.push_back(g);
        }
        penX += wordWidth;
        // Set here and not when a space moves the pen, so a single space before a wrap does not
        // count towards the width of the line it ends.
        target.width = std::max(target.width, penX);
        word.clear();
        wordWidth = 0;
    };
    // The word carries over from run to run, so a change of colour or style in mid-word gives no
    // place to wrap.
    for (const TextRun& run : text.runs()) {
        float size = run.size * (run.superscript ? 0.6f : 1.0f);
        FontAtlas* atlas = fonts.Get(
            text.font,
            run.bold || text.fontStyle == FontStyle::Bold || text.fontStyle == FontStyle::BoldAndItalic,
            BakeSize(size * unitsToScreen));
        // Dropping the lines already laid out makes EmitText draw nothing rather than part of the
        // text.
        if (!atlas) {
            s.used = 0;
            return;
        }
        // Evens out the rounding of BakeSize: a size of 90 at one screen pixel per unit, with an
        // atlas 100 pixels high, gets the scale 0.9.
        float scale = size / float(atlas->pixelHeight);  // local units per atlas pixel
        bool italic =
            run.italic || text.fontStyle == FontStyle::Italic || text.fontStyle == FontStyle::BoldAndItalic;
        float raise = run.superscript ? run.size * 0.4f : 0;
        Color c{base.r * run.color.r, base.g * run.color.g, base.b * run.color.b, base.a * run.color.a};
        for (size_t i = 0; i < run.text.size();) {
            // NextCodepoint moves i on, which is why the loop has no step of its own.
            uint32_t cp = NextCodepoint(run.text, i);
            Line& line = s.Last();
            // Measured by the run's full size, so a superscript does not change the line spacing,
            // and before the newline test, so a blank line takes the size of the run it stands in.
            line.ascent = std::max(line.ascent, run.size * 0.8f);
            line.descent = std::max(line.descent, run.size * 0.25f);
            line.height = std::max(line.height, run.size * 1.15f * spacing);
            if (cp == '\n') {
                finishWord();
                s.NewLine();
                penX = 0;
                continue;
            }
            const Glyph* g = atlas->Find(cp);
            // A character the font lacks is left out and takes no room.
            if (!g) continue;
            float adv = g->advance * scale;
            // A space ends the word and moves the pen; it is not stored as a glyph.
            if (cp == ' ') {
                finishWord();
                penX += adv;
                continue;
            }
            word.push_back({g, atlas, wordWidth, raise, scale, italic ? 0.2f : 0.0f, c});
            wordWidth += adv;
        }
    }
    // The text need not end in a space or newline, so the last word is still waiting here.
    finishWord();
    // Empty lines take the text's own size.
    for (size_t i = 0; i < s.used; ++i) {
        Line& l = s.lines[i];
        if (l.height <= 0) l.height = float(text.fontSize) * 1.15f * spacing;
        if (l.ascent <= 0) l.ascent = float(text.fontSize) * 0.8f;
    }
}

namespace {
// The two triangles of one glyph, sheared for italics, mapped through the text's frame.
void GlyphQuad(std::vector<UiVertex>& out, const Frame& f, const PlacedGlyph& pg, float x0, float baseline,
               float w, float h) {
    const Glyph& g = *pg.glyph;
    float gx0 = x0 + pg.x + g.x0 * pg.scale, gx1 = x0 + pg.x + g.x1 * pg.scale;
    float gy0 = baseline + pg.baseline + g.y0 * pg.scale, gy1 = baseline + pg.baseline + g.y1 * pg.scale;
    // The shift grows with the height above the baseline: with shear 0.2 a point 10 units up moves
    // 2 to the right, and parts below the baseline move left.
    float sh0 = (gy0 - baseline) * pg.shear, sh1 = (gy1 - baseline) * pg.shear;
    // Dividing by the size turns local units into the fractions that Frame::At takes.
    Vector2 p00 = f.At((gx0 + sh0) / w, gy0 / h), p10 = f.At((gx1 + sh0) / w, gy0 / h);
    Vector2 p11 = f.At((gx1 + sh1) / w, gy1 / h), p01 = f.At((gx0 + sh1) / w, gy1 / h);
    const Color& c = pg.color;
    UiVertex v00{p00.x, p00.y, g.u0, g.v0, c.r, c.g, c.b, c.a},
        v10{p10.x, p10.y, g.u1, g.v0, c.r, c.g, c.b, c.a};
    UiVertex v11{p11.x, p11.y, g.u1, g.v1, c.r, c.g, c.b, c.a},
        v01{p01.x, p01.y, g.u0, g.v1, c.r, c.g, c.b, c.a};
    out.insert(out.end(), {v00, v10, v11, v00, v11, v01});
}
}  // namespace

void UiPainter::EmitText(const Text& text) {
    const RectTransform* rt = text.rectTransform();
    if (!rt) return;
    if (text.DrawColor().a <= 0.001f || text.text.empty()) return;
    Rect local = rt->rect();
    Frame f = FrameOf(*rt);
    float w = std::max(local.width, 1e-3f), h = std::max(local.height, 1e-3f);
    // Screen units per local unit, so glyphs are baked at the size they appear.
    float unitsToScreen = std::max(glm::length(f.ex) / w, 1e-3f);
    if (!textScratch_) textScratch_ = std::make_unique<TextScratch>();
    TextScratch& laid = *textScratch_;
    LayOutLines(text, w, unitsToScreen, laid);
    const auto lines = std::span(laid.lines.data(), laid.used);
    float total = 0;
    for (const Line& l : lines) total += l.height;
    int a = int(text.alignment);
    // The alignment counts row by row: 5 is column 2 of row 1, so right and middle.
    int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    // Measured upward from the bottom edge. With a height of 100 and 40 of text, the first line's
    // top is at 100, 70 or 40 for upper, middle and lower.
    float top = row == 0 ? h : row == 1 ? (h + total) * 0.5f : total;
    Clip clip = ClipOf(text);
    float y = top;
    for (const Line& l : lines) {
        // The room left over by ascent and descent is split above and below. At size 20 and
        // spacing 1 the height is 23, ascent 16 and descent 5, so the baseline lies 1 + 16 = 17
        // below the line's top.
        float baseline = y - (l.height - (l.ascent + l.descent)) * 0.5f - l.ascent;
        float x0 = column == 0 ? 0 : column == 1 ? (w - l.width) * 0.5f : w - l.width;
        for (const PlacedGlyph& pg : l.glyphs) {
            if (pg.glyph->x1 <= pg.glyph->x0) continue;
            // Asked for each glyph because runs can use different atlases; while the atlas stays
            // the same this returns at once and the batch goes on.
            Use(pg.atlas->texture, true, clip);
            GlyphQuad(vertices_, f, pg, x0, baseline, w, h);
        }
        y -= l.height;
    }
}

UiPainter::Clip UiPainter::ClipOf(const Graphic& g) const {
    Rect box;
    if (!RectMask2D::ScreenClipFor(g.gameObject(), box)) return {};
    // A negative size becomes an empty box, so nothing shows through it, instead of one with its
    // edges swapped.
    return {true, box.x, box.y, box.x + std::max(0.0f, box.width), box.y + std::max(0.0f, box.height)};
}

void UiPainter::Use(uint32_t texture, bool alphaOnly, const Clip& clip) {
    if (texture == texture_ && alphaOnly == alphaOnly_ && clip == clip_) return;
    // The waiting vertices were made for the old texture and clip, so they must be drawn before
    // these change.
    Flush();
    texture_ = texture;
    alphaOnly_ = alphaOnly;
    clip_ = clip;
}

void UiPainter::Flush() {
    // Without a program nothing can be drawn; the vertices are dropped so they do not leak into a
    // later batch.
    if (vertices_.empty() || !program_) {
        vertices_.clear();
        return;
    }
    if (clip_.on) {
        glEnable(GL_SCISSOR_TEST);
        // The lower edges round down and the upper ones up, so a pixel partly inside the clip is
        // kept.
        int x0 = int(std::floor(clip_.x0 * pixelScaleX_)), y0 = int(std::floor(clip_.y0 * pixelScaleY_));
        int x1 = int(std::ceil(clip_.x1 * pixelScaleX_)), y1 = int(std::ceil(clip_.y1 * pixelScaleY_));
        if (flipY_) {
            // Mirrors the box and swaps its edges: in a target 100 pixels high, 10 to 30 becomes
            // 70 to 90.
            const int top = height_ - y1;
            y1 = height_ - y0;
            y0 = top;
        }
        glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    // Changing the vertices in place is fine, as they are cleared after this draw.
    if (flipY_)
        for (UiVertex& v : vertices_) v.y = unitsH_ - v.y;
    glBindTexture(GL_TEXTURE_2D, texture_);
    glUniform1f(alphaOnlyLoc_, alphaOnly_ ? 1.0f : 0.0f);
    size_t bytes = vertices_.size() * sizeof(UiVertex);
    // At least doubling the buffer keeps reallocations rare. This and the upload rely on the
    // buffer that BeginPaint has bound.
    if (bytes > capacity_) {
        capacity_ = std::max(bytes, capacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), vertices_.data());
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices_.size()));
    vertices_.clear();
}

bool UiPainter::BeginPaint(GpuCache& gpu, ShaderLibrary& shaders, int width, int height, float unitsW,
                           float unitsH, bool flipY) {
    ScreenProgram* p = shaders.Screen("ui");
    // No GL state has been set yet, so after false the caller must not call EndPaint.
    if (!p->id) return false;
    if (!vao_) {
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glEnableVertexAttribArray(0);
        // The vertex array records the buffer bound at this moment, so vbo_ has to be bound first;
        // the layout is then set up once and kept.
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), (void*)offsetof(UiVertex, x));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), (void*)offsetof(UiVertex, u));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), (void*)offsetof(UiVertex, r));
    }
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glUseProgram(p->id);
    program_ = int(p->id);
    alphaOnlyLoc_ = p->Uniform("uAlphaOnly");
    glUniform2f(p->Uniform("uScreen"), unitsW, unitsH);
    glUniform1i(p->Uniform("uTex"), 0);
    // Target pixels per screen unit, used for the scissor box: a target 1920 wide for 960 units
    // gives 2.
    pixelScaleX_ = float(width) / unitsW;
    pixelScaleY_ = float(height) / unitsH;
    height_ = height;
    unitsH_ = unitsH;
    flipY_ = flipY;
    white_ = gpu.white();
    glViewport(0, 0, width, height);
    // Overlap is settled by draw order alone, and mirrored or flipped quads must not be culled for
    // their winding.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha is blended apart from colour so that the target's own alpha builds up as coverage
    // instead of being multiplied by the source alpha twice.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    // Forgets the state of the last paint, whose textures and clip may no longer apply.
    texture_ = 0;
    clip_ = {};
    alphaOnly_ = false;
    return true;
}

void UiPainter::EndPaint() {
    // The last batch has no later Use to push it out, and it must be drawn while blending and the
    // scissor are still set.
    Flush();
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glBindVertexArray(0);
}

void UiPainter::Paint(GpuCache& gpu, ShaderLibrary& shaders, int width, int height, bool flipY) {
    UISystem* ui = UISystem::Find();
    if (!ui) return;
    std::vector<Graphic*>& graphics = graphics_;
    ui->GraphicsInDrawOrder(graphics);
    if (graphics.empty()) return;
    // UI positions are screen units; the render target may have another size (tests, resizes).
    float sw = float(std::max(1, Screen::width())), sh = float(std::max(1, Screen::height()));
    if (!BeginPaint(gpu, shaders, width, height, sw, sh, flipY)) return;
    // Kept strictly in order, since later graphics cover earlier ones; a graphic of another kind
    // is passed over.
    for (Graphic* g : graphics) {
        if (auto* img = dynamic_cast<Image*>(g))
            EmitImage(*img, &gpu);
        else if (auto* raw = dynamic_cast<RawImage*>(g))
            EmitRawImage(*raw, gpu);
        else if (auto* txt = dynamic_cast<Text*>(g))
            EmitText(*txt);
        else if (auto* chart = dynamic_cast<LineChart*>(g))
            EmitLineChart(*chart);
        else if (auto* cover = dynamic_cast<ScreenTransition*>(g))
            EmitTransition(*cover, &gpu);
    }
    EndPaint();
    fonts_.EndPaint();
}

void UiPainter::PaintPanel(GpuCache& gpu, ShaderLibrary& shaders, int width, int height,
                           const std::vector<std::string>& lines) {
    if (lines.empty()) return;
    // Pixel units, sized to stay readable on small and large windows alike.
    const int px = std::clamp(height / 40, 12, 28);
    FontAtlas* atlas = fonts_.Get("", false, px);
    // Passing the pixel size as the unit size makes one unit one pixel, so glyph measures from the
    // atlas need no scaling.
    if (!atlas || !BeginPaint(gpu, shaders, width, height, float(width), float(height), false)) return;
    const float pad = float(px) * 0.5f, lineHeight = float(px) * 1.3f, margin = 8;
    // The lines are measured before anything is drawn, because the box behind them has to come
    // first.
    float widest = 0;
    for (const std::string& line : lines) {
        float w = 0;
        for (size_t i = 0; i < line.size();)
            if (const Glyph* g = atlas->Find(NextCodepoint(line, i))) w += g->advance;
        widest = std::max(widest, w);
    }
    // y runs upward, so the box hangs down from the top margin. Two lines at px 20 need 2 * 26 +
    // 20 = 72 pixels.
    const float top = float(height) - margin, boxH = lineHeight * float(lines.size()) + pad * 2;
    const Frame box{Vector2(margin, top - boxH), Vector2(widest + pad * 2, 0), Vector2(0, boxH)};
    Use(white_, false, Clip{});
    Quad(vertices_, box, 0, 0, 1, 1, UvRect{}, 0, 0, 1, 1, Color(0, 0, 0, 0.65f));
    // The change of texture flushes the box, which puts it beneath the text.
    Use(atlas->texture, true, Clip{});
    float baseline = top - pad - float(px) * 0.9f;
    for (const std::string& line : lines) {
        float penX = margin + pad;
        for (size_t i = 0; i < line.size();) {
            const Glyph* g = atlas->Find(NextCodepoint(line, i));
            if (!g) continue;
            // A glyph without width, such as a space, still moves the pen below.
            if (g->x1 > g->x0) {
                // The glyph's own box serves as the frame, so the full quad and its atlas
                // rectangle match corner to corner.
                const Frame glyph{Vector2(penX + g->x0, baseline + g->y0), Vector2(g->x1 - g->x0, 0),
                                  Vector2(0, g->y1 - g->y0)};
                Quad(vertices_, glyph, 0, 0, 1, 1, UvRect{g->u0, g->v0, g->u1, g->v1}, 0, 0, 1, 1,
                     Color(1, 1, 1, 1));
            }
            penX += g->advance;
        }
        baseline -= lineHeight;
    }
    EndPaint();
}
