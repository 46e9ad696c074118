/*
 * Drives a frame from the camera list to the window, with GL setup, teardown and pixel readback
 * around it. Initialize has to succeed first, because drawing and readback return early while
 * impl_->ok is false. DrawCameras renders into camera textures or the shared scene target and
 * leaves a record in m.drawn; ShowFrame uses that record up, copies the scene to the window and
 * paints what lies over it. RenderFrame runs the two back to back, or only the first half when
 * frames are shown late, so what the second half needs to know about the first travels through
 * m.drawn.
 */
#include "platform/render/RenderSystem.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "platform/FrameProfiler.h"
#include "platform/GameObject.h"
#include "platform/InsertionSort.h"
#include "platform/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/DiagnosticsOverlay.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/detail/RenderSystemImpl.h"
#include "platform/window/Window.h"

namespace {
RenderSystem* gCurrent = nullptr;
}  // namespace

RenderSystem::RenderSystem() : impl_(std::make_unique<Impl>()) {}

RenderSystem::~RenderSystem() {
    // After an earlier Shutdown the gpu pointer is null and this call returns at once.
    Shutdown();
    if (gCurrent == this) gCurrent = nullptr;
}

RenderSystem* RenderSystem::Current() {
    Engine* e = Engine::Current();
    return e ? e->FindSubsystem<RenderSystem>() : nullptr;
}

bool RenderSystem::initialized() const { return impl_->ok; }

bool RenderSystem::Initialize() {
    Impl& m = *impl_;
    if (m.ok) return true;
    if (!Window::hasCurrentContext()) {
        Log("renderer: no OpenGL context is current");
        return false;
    }
    // epoxy reports the version as major * 10 + minor, so 33 stands for 3.3 and the message splits
    // it with / and %.
    if (epoxy_gl_version() < 33) {
        Logf("renderer: OpenGL 3.3 is needed, the context offers {}.{}", epoxy_gl_version() / 10,
             epoxy_gl_version() % 10);
        return false;
    }
    // Made only once the context has passed the checks. Shutdown takes a non-null gpu as the sign
    // that there is something to release, which also holds when the shaders below fail to compile.
    m.gpu = std::make_unique<GpuCache>();
    m.shadowDepthTest = epoxy_gl_version() >= 45 || epoxy_has_gl_extension("GL_ARB_texture_barrier");
    glGenVertexArrays(1, &m.emptyVao);
    GLint vp[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, vp);
    // A size given through SetScreenSize before this point wins; otherwise the context's current
    // viewport supplies it, raised to at least 1 by 1.
    if (m.screenW <= 0) {
        m.screenW = std::max(1, vp[2]);
        m.screenH = std::max(1, vp[3]);
    }
    // Shapes wind clockwise seen from their outside, and the view keeps that on screen.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glEnable(GL_CULL_FACE);
    m.cullEnabled = true;
    m.defaultMaterial.name = "Default";
    m.defaultMaterial.color = Color(0.8f, 0.8f, 0.8f, 1);
    // The Lit program serves as the probe: its id stays 0 when compiling or linking failed. Then
    // ok stays false, drawing does nothing, and a later Initialize tries again.
    m.ok = m.shaders.Get(ShaderRole::Lit, false)->id != 0;
    if (!m.ok) Log("renderer: the built-in shaders do not compile");
    gCurrent = this;
    return m.ok;
}

void RenderSystem::SetShadowDepthTest(bool on) { impl_->shadowDepthTest = on; }
bool RenderSystem::shadowDepthTest() const { return impl_->shadowDepthTest; }

void RenderSystem::Shutdown() {
    Impl& m = *impl_;
    if (!m.gpu) return;
    // Deleting GL objects needs their context to be current, so the releases run only in this
    // branch.
    if (Window::hasCurrentContext()) {
        m.scene.Release();
        m.post.Release();
        m.bloomA.Release();
        m.bloomB.Release();
        m.shadowAtlas.Release();
        m.silhouetteTiles.clear();
        m.particleMeshes.clear();
        m.textMeshes.clear();
        m.ui.Release();
        m.shaders.Clear();
        glDeleteVertexArrays(1, &m.emptyVao);
        m.gpu.reset();
    } else {
        // The context is gone and its objects with it: forget them without GL calls.
        Mesh::onDestroy = nullptr;
        // With both hooks cleared, meshes and textures destroyed later call nothing through them.
        // The release() that follows gives up the cache without running its destructor.
        Texture::onDestroy = nullptr;
        (void)m.gpu.release();
    }
    m.ok = false;
}

void RenderSystem::EndFrame() {
    if (impl_->ok && !impl_->showFramesLate) RenderFrame();
}

void RenderSystem::SetShowFramesLate(bool on) { impl_->showFramesLate = on; }

void RenderSystem::SetScreenSize(int w, int h) {
    impl_->screenW = std::max(1, w);
    impl_->screenH = std::max(1, h);
}
// A request of 0.1 becomes 0.25 and one of 2 becomes 1. The next DrawCameras sizes the scene
// target from it.
void RenderSystem::SetRenderScale(float scale) { impl_->renderScale = Mathf::Clamp(scale, 0.25f, 1.0f); }
float RenderSystem::renderScale() const { return impl_->renderScale; }
int RenderSystem::screenWidth() const { return impl_->screenW; }
int RenderSystem::screenHeight() const { return impl_->screenH; }
const RenderStats& RenderSystem::stats() const { return impl_->stats; }

void RenderSystem::RenderFrame() {
    if (!impl_->ok) return;
    DrawCameras();
    if (impl_->showFramesLate)
        glFlush();  // rasterised while the next frame is worked out
    else
        ShowFrame();
}

void RenderSystem::DrawCameras() {
    Impl& m = *impl_;
    FrameProfiler::Scope drawing(FramePhase::Drawing);
    m.stats = {};
    // GL's state and the cached flag are set together, so they agree whatever the previous frame
    // left behind.
    glEnable(GL_CULL_FACE);
    m.cullEnabled = true;
    std::vector<Camera*>& cams = m.frameCameras;
    cams.clear();
    for (Camera* c : Camera::allCameras())
        if (c->gameObject()->activeInHierarchy() && c->TakeTurn()) cams.push_back(c);
    // Texture cameras come first whatever their depth, so a screen camera can show this frame's
    // render of them: a texture camera at depth 5 still runs before a screen camera at depth -1.
    InsertionSort(cams, [](const Camera* a, const Camera* b) {
        bool ta = a->targetTexture != nullptr, tb = b->targetTexture != nullptr;
        if (ta != tb) return ta;
        return a->depth < b->depth;
    });
    // Adding 0.5 rounds to the nearest pixel: a width of 1366 at scale 0.75 is 1024.5 and becomes
    // 1025. The floor of 1 keeps the target from being empty.
    int sceneW = std::max(1, int(float(m.screenW) * m.renderScale + 0.5f));
    int sceneH = std::max(1, int(float(m.screenH) * m.renderScale + 0.5f));
    m.scene.Ensure(sceneW, sceneH);
    m.UploadNewTextures();
    m.PrepareBatches();
    m.PlanSilhouettes();
    bool drewScreen = false;
    for (Camera* cam : cams) {
        // The hooks run before the target and rect are read, so a change they make to either
        // counts in this frame. The drawing order is already fixed by then.
        for (auto& hook : cam->onPreRender) hook(*cam);
        if (cam->targetTexture) {
            cam->targetTexture->renderTarget = true;  // materials that show it sample the render
            RenderTarget& rt = m.gpu->TargetOf(*cam->targetTexture);
            m.RenderCamera(*cam, rt, int(cam->rect.x * float(rt.width)), int(cam->rect.y * float(rt.height)),
                           int(cam->rect.z * float(rt.width)), int(cam->rect.w * float(rt.height)));
        } else {
            if (!drewScreen) {
                // The first screen camera clears the whole target, and later ones draw over its
                // result. The scissor test has to be off, because glClear respects it and would
                // leave pixels outside the box.
                glBindFramebuffer(GL_FRAMEBUFFER, m.scene.fbo);
                glDisable(GL_SCISSOR_TEST);
                glClearColor(0, 0, 0, 1);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            }
            int vw = int(cam->rect.z * float(sceneW)), vh = int(cam->rect.w * float(sceneH));
            // The scene is stored upside down, so the rect's y is measured from the other end.
            // With sceneH 720, a rect with y 0 and height 0.5 gives vh 360 and vy 360; the
            // flipping copy in ShowFrame then puts it in the window's lower half.
            int vx = int(cam->rect.x * float(sceneW)), vy = sceneH - int(cam->rect.y * float(sceneH)) - vh;
            // Upside down (see flipY), which turns the winding of every triangle on screen.
            m.flipY = true;
            glFrontFace(GL_CCW);
            m.RenderCamera(*cam, m.scene, vx, vy, vw, vh);
            m.flipY = false;
            glFrontFace(GL_CW);
            Impl::PostSettings post = Impl::PostFor(*cam);
            if (post.any && vw > 0 && vh > 0) m.PostProcess(post, vx, vy, vw, vh);
            drewScreen = true;
        }
        for (auto& hook : cam->onPostRender) hook(*cam);
    }
    glDisable(GL_SCISSOR_TEST);
    const bool scaled = sceneW != m.screenW || sceneH != m.screenH;
    // At full size the UI goes into the screen target too. The copy to the window waits for every
    // queued pixel, so the 3D view is sent off first and rasterises while the UI is laid out and
    // binned; a scaled view keeps its UI sharp, drawn on the window after the copy.
    const bool uiInScene = drewScreen && !scaled;
    if (uiInScene) {
        glFlush();
        glBindFramebuffer(GL_FRAMEBUFFER, m.scene.fbo);
        m.ResetState();
        m.ui.Paint(*m.gpu, m.shaders, m.screenW, m.screenH, true);
    }
    // The sizes are stored because the render scale or screen size may change before a late
    // ShowFrame reads them.
    m.drawn = {true, drewScreen, uiInScene, sceneW, sceneH};
}

void RenderSystem::ShowFrame() {
    Impl& m = *impl_;
    // Each DrawCameras result is shown at most once: pending is cleared below, and a second call
    // returns here.
    if (!m.ok || !m.drawn.pending) return;
    FrameProfiler::Scope drawing(FramePhase::Drawing);
    const bool drewScreen = m.drawn.drewScreen, uiInScene = m.drawn.uiInScene;
    const int sceneW = m.drawn.sceneW, sceneH = m.drawn.sceneH;
    m.drawn.pending = false;
    // Compared with the screen size as it is now, so a resize since drawing makes the copy stretch
    // to fit.
    const bool scaled = sceneW != m.screenW || sceneH != m.screenH;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, m.screenW, m.screenH);
    if (drewScreen) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m.scene.fbo);
        // The destination runs from screenH down to 0, which turns the upside-down scene upright.
        // Equal sizes copy pixel for pixel; a scaled view is filtered.
        glBlitFramebuffer(0, 0, sceneW, sceneH, 0, m.screenH, m.screenW, 0, GL_COLOR_BUFFER_BIT,
                          scaled ? GL_LINEAR : GL_NEAREST);
    } else {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    m.ResetState();
    if (!uiInScene) m.ui.Paint(*m.gpu, m.shaders, m.screenW, m.screenH);
    for (size_t i = 0; i < overlayPainters.size(); ++i) overlayPainters[i](*this);
    // Keys are handled before visible() is read, so a change made here shows in the same frame.
    DiagnosticsOverlay::HandleKeys();
    if (DiagnosticsOverlay::visible())
        m.ui.PaintPanel(*m.gpu, m.shaders, m.screenW, m.screenH, DiagnosticsOverlay::Lines(m.stats));
    glBindVertexArray(0);
    m.gpu->EndFrame();
}

// A texture first drawn mid-race (a rider coming into view) would be decoded and uploaded in that
// frame, and software GL waits for its queued pixels to make the mipmaps: a visible hitch. Every
// enabled renderer's textures go up in the frame it appears instead, the loading screen's or the
// opening's.
void RenderSystem::Impl::UploadNewTextures() {
    // While the renderers' change count stands still, the walk over their materials is skipped.
    if (MeshRenderer::changes() == texturesCheckedAt) return;
    texturesCheckedAt = MeshRenderer::changes();
    std::unordered_set<const Material*> seen;
    for (const MeshRenderer* r : MeshRenderer::all())
        for (const Asset<Material>& material : r->materials) {
            Material* m = material.get();
            // Renderers often share a material, so each one is visited once per walk; empty slots
            // are passed over.
            if (!m || !seen.insert(m).second) continue;
            for (auto& [property, texture] : m->textures)
                if (Texture* t = texture.get()) gpu->Texture(*t);
        }
}

namespace {
// Swaps row y with row h - 1 - y through one spare row. With h = 5 the pairs are 0 and 4, then 1
// and 3, and row 2 stays where it is.
void FlipRows(std::vector<uint8_t>& rgba, int w, int h) {
    size_t row = size_t(w) * 4;
    std::vector<uint8_t> tmp(row);
    for (int y = 0; y < h / 2; ++y) {
        uint8_t* a = &rgba[size_t(y) * row];
        uint8_t* b = &rgba[size_t(h - 1 - y) * row];
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
}
}  // namespace

bool RenderSystem::ReadScreen(std::vector<uint8_t>& rgba, int& w, int& h) {
    if (!impl_->ok) return false;
    w = impl_->screenW;
    h = impl_->screenH;
    rgba.assign(size_t(w) * size_t(h) * 4, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL delivers the bottom row first, while callers expect the top row first.
    FlipRows(rgba, w, h);
    return true;
}

bool RenderSystem::SaveScreenshot(const std::string& path) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!ReadScreen(rgba, w, h)) {
        Log("screenshot: no frame to save");
        return false;
    }
    // The window has no use for alpha; keep the picture opaque.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    if (!stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4)) {
        Log("screenshot: could not write " + path);
        return false;
    }
    const RenderStats& st = impl_->stats;
    Logf("screenshot saved: {} ({} cameras, {} draws, {} triangles, {} renderers culled)", path, st.cameras,
         st.drawCalls, st.triangles, st.culled);
    return true;
}

bool RenderSystem::ReadTexture(Texture& t) {
    // DrawCameras sets renderTarget when a camera draws into the texture; without that flag there
    // is nothing to read and the pixels stay untouched.
    if (!impl_->ok || !t.renderTarget) return false;
    RenderTarget& rt = impl_->gpu->TargetOf(t);
    t.pixels.assign(size_t(rt.width) * size_t(rt.height) * 4, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, rt.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, rt.width, rt.height, GL_RGBA, GL_UNSIGNED_BYTE, t.pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    FlipRows(t.pixels, rt.width, rt.height);
    return true;
}
