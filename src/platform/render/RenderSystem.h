#pragma once
// The renderer: an engine subsystem that draws the world at the end of every frame into the
// current GL context (the window's, or a hidden one in tests). It exists only in windowed runs
// and in tests that create it; the headless mode never makes one.
//
// One frame: cameras with a target texture first, then screen cameras, each in `depth` order.
// Per camera: clear or sky, opaque renderers sorted by shader, material and mesh (frustum
// culled by bounds), skid marks, drop shadows projected onto the depth buffer, transparent
// renderers and particles back to front, then post-processing. The screen UI (images and
// texts of the screen-space canvases) comes last, over every camera.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"

class Camera;
class Texture;

struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    int culled = 0;  // renderers skipped by the frustum test
    int cameras = 0;
    int shadowTexels = 0;  // drawn into the drop shadows' silhouette tiles
};

class RenderSystem : public EngineSubsystem {
public:
    RenderSystem();
    ~RenderSystem() override;

    /// Sets up GL state and built-in resources in the current context; false without a usable context.
    bool Initialize();
    bool initialized() const;
    /// Whether drop shadows test the depth they also read, to skip the pixels their ground hides.
    /// Set at start where GL defines reading a depth buffer that is tested but not written
    /// (OpenGL 4.5, or ARB_texture_barrier); elsewhere each shadow shades its whole outline.
    void SetShadowDepthTest(bool on);
    bool shadowDepthTest() const;
    /// The renderer of the current world, or null (headless runs have none).
    static RenderSystem* Current();

    void EndFrame() override;
    void Shutdown() override;

    /// Draws every camera now and shows the result on the window (EndFrame calls it, unless the
    /// frames are shown late).
    void RenderFrame();
    /// With `on`, EndFrame draws nothing: the window loop calls RenderFrame itself, which leaves
    /// the frame queued for software GL to rasterise while the next frame is worked out, and
    /// ShowFrame puts it on the window before the swap.
    void SetShowFramesLate(bool on);
    /// Copies the last frame drawn to the window, with what is painted over it; once per frame
    /// drawn, and only when frames are shown late (RenderFrame does it otherwise).
    void ShowFrame();
    /// Size of the screen target in pixels (the window's drawable size by default).
    void SetScreenSize(int width, int height);
    /// Draws the 3D view at a fraction (0.25..1) of the screen's resolution and stretches it; the
    /// screen UI stays sharp. Software GL pays per pixel, so this is its biggest lever.
    void SetRenderScale(float scale);
    float renderScale() const;
    int screenWidth() const;
    int screenHeight() const;

    /// Reads the last frame drawn to the screen: RGBA8, row 0 at the top. Call before swapping.
    bool ReadScreen(std::vector<uint8_t>& rgba, int& width, int& height);
    /// Writes the screen as a PNG; false with a log line on failure.
    bool SaveScreenshot(const std::string& path);
    /// Copies a render texture's pixels into its `pixels` (row 0 at the top).
    bool ReadTexture(Texture& renderTexture);

    const RenderStats& stats() const;
    /// Extra drawing over everything, the screen UI included (debug read-outs).
    std::vector<std::function<void(RenderSystem&)>> overlayPainters;

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    /// Every camera into the screen target (and the UI, at full size); RenderFrame then shows it.
    void DrawCameras();
    std::unique_ptr<Impl> impl_;
};
