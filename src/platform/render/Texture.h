#pragma once
// An image loaded from a PNG in the content folder. Pixels are read on first use, so a headless
// run that never draws pays only for the file name.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Mathf.h"

class Texture {
public:
    std::string path;  // content-relative
    int width = 0, height = 0;
    /// RGBA8, row 0 at the top; empty until LoadPixels.
    std::vector<uint8_t> pixels;
    bool loaded = false;
    /// Renderer-side handle (0 when not uploaded).
    uint32_t gpuHandle = 0;
    uint64_t version = 0;
    /// Drawn into by a camera (see CreateRenderTarget); its pixels stay empty until read back.
    bool renderTarget = false;
    /// A render target's depth buffer: a picture whose surfaces never hide one another (flat
    /// ground seen from straight above) is drawn without one, at half the memory.
    bool depthBuffer = true;

    static constexpr int kMaxSide = 8192;
    /// Reads the file's pixels; false (and a log line) when it cannot be read or is larger than
    /// kMaxSide on a side.
    bool LoadPixels();
    /// Frees the pixels of a texture read from a file once the renderer holds them; LoadPixels
    /// reads them again. Generated textures keep theirs: there is no file to read them from.
    void ReleasePixels();
    /// An in-memory texture (generated or rendered).
    static std::shared_ptr<Texture> Create(int width, int height, const Color& fill = Color::white());
    /// A texture a camera renders into (Camera::targetTexture).
    static std::shared_ptr<Texture> CreateRenderTarget(int width, int height, bool depthBuffer = true);
    Texture() = default;
    Texture(const Texture&) = default;
    Texture& operator=(const Texture&) = default;
    ~Texture();
    /// Set by the renderer to free its GPU copy when a texture goes away.
    static inline void (*onDestroy)(const Texture*) = nullptr;
    /// Writes `pixels` (row 0 at the top) as a JPEG file; false with a log line on failure.
    bool WriteJpeg(const std::string& path, int quality) const;
    void SetPixel(int x, int y, const Color& c);
    Color GetPixel(int x, int y) const;
};

/// A rectangle of a texture with a pivot and 9-slice borders (pixels).
class Sprite {
public:
    std::string path;
    std::shared_ptr<Texture> texture;
    Vector4 rect{0, 0, 0, 0};  // x, y, width, height in pixels
    Vector2 pivot{0.5f, 0.5f};
    Vector4 border{0, 0, 0, 0};  // left, bottom, right, top
};
