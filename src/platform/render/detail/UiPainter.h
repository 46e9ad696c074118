#pragma once
// Renderer-internal: draws the screen UI (images and texts of the screen-space canvases, in the UI
// layer's drawing order) over the 3D view, batched by texture and clip rectangle.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Mathf.h"
#include "platform/render/detail/FontAtlas.h"

class GpuCache;
class ShaderLibrary;
class Image;
class RawImage;
class LineChart;
class Text;
class Graphic;
class ScreenTransition;

struct UiVertex {
    float x, y, u, v;
    float r, g, b, a;
};

class UiPainter {
public:
    UiPainter();
    ~UiPainter();
    /// Draws onto the bound framebuffer of `width` x `height` pixels; `flipY` for a target whose
    /// rows are stored top first (the renderer's upside-down screen target).
    void Paint(GpuCache& gpu, ShaderLibrary& shaders, int width, int height, bool flipY = false);
    /// A block of plain lines on a dark panel at the top left, in pixels (debug read-outs).
    void PaintPanel(GpuCache& gpu, ShaderLibrary& shaders, int width, int height,
                    const std::vector<std::string>& lines);
    void Release();
    FontLibrary& fonts() { return fonts_; }

    // Geometry builders (public for tests): append triangles in screen units.
    void EmitImage(const Image& image, GpuCache* gpu);
    void EmitRawImage(const RawImage& image, GpuCache& gpu);
    void EmitText(const Text& text);
    void EmitLineChart(const LineChart& chart);
    void EmitTransition(const ScreenTransition& cover, GpuCache* gpu);
    const std::vector<UiVertex>& pending() const { return vertices_; }

private:
    struct TextScratch;
    void LayOutLines(const Text& text, float w, float unitsToScreen, TextScratch& s);
    std::unique_ptr<TextScratch> textScratch_;
    struct Clip {
        bool on = false;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool operator==(const Clip&) const = default;
    };
    // GL state for drawing in `unitsW` x `unitsH` units onto `width` x `height` pixels.
    bool BeginPaint(GpuCache& gpu, ShaderLibrary& shaders, int width, int height, float unitsW, float unitsH,
                    bool flipY);
    void EndPaint();
    void Flush();
    void Use(uint32_t texture, bool alphaOnly, const Clip& clip);
    Clip ClipOf(const Graphic& g) const;

    FontLibrary fonts_;
    std::vector<UiVertex> vertices_;
    std::vector<Graphic*> graphics_;  // this frame's, kept so that painting allocates nothing
    uint32_t vao_ = 0, vbo_ = 0;
    size_t capacity_ = 0;
    uint32_t texture_ = 0, white_ = 0;
    bool alphaOnly_ = false;
    Clip clip_;
    int program_ = 0;
    int alphaOnlyLoc_ = -1;
    float pixelScaleX_ = 1, pixelScaleY_ = 1;  // render pixels per screen unit
    float unitsH_ = 0;
    int height_ = 0;
    bool flipY_ = false;
};
