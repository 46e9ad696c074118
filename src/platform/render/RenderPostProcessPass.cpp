// Post-processing of a screen camera: bloom (bright pass and blur at a quarter size) and the colour
// composite.
#include <epoxy/gl.h>

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/Bloom.h"
#include "platform/render/Camera.h"
#include "platform/render/PostProcessLayer.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/render/detail/RenderSystemImpl.h"

namespace {
// A missing component and a disabled one are treated alike.
bool ActiveOn(const Component* c) { return c && c->isActiveAndEnabled(); }
}  // namespace

// Volumes are applied in list order, each blending from the result of the one before. Bloom
// intensity adds up instead: 0.6 at weight 1 and 0.6 at weight 0.5 contribute 0.9. The camera's
// own Bloom comes last and works without a PostProcessLayer; if nothing contributes, s.any is not
// set here.
RenderSystem::Impl::PostSettings RenderSystem::Impl::PostFor(const Camera& cam) {
    PostSettings s;
    if (ActiveOn(cam.GetComponent<PostProcessLayer>())) {
        for (PostProcessVolume* v : PostProcessVolume::all()) {
            if (!v->isGlobal) continue;
            float w = Mathf::Clamp01(v->weight);
            s.any = true;
            s.bloomIntensity += v->bloomIntensity * w;
            s.bloomThreshold = Mathf::Lerp(s.bloomThreshold, v->bloomThreshold, w);
            s.saturation = Mathf::LerpUnclamped(s.saturation, v->saturation, w);
            s.contrast = Mathf::LerpUnclamped(s.contrast, v->contrast, w);
            s.vignette = Mathf::Lerp(s.vignette, v->vignette, w);
        }
    }
    if (Bloom* b = cam.GetComponent<Bloom>(); ActiveOn(b)) {
        s.any = true;
        s.bloomIntensity += b->intensity;
        // The lower threshold wins: 0.75 and 0.5 give 0.5.
        s.bloomThreshold = std::min(s.bloomThreshold, b->threshold);
        s.blurSize = b->blurSize;
    }
    return s;
}

// Draws one triangle with no vertex buffers; a vertex array must still be bound in a core profile.
// The caller sets textures and uniforms first. Viewport and scissor are left at the given
// rectangle, and the program and vertex array are recorded so that Draw knows what is bound.
void RenderSystem::Impl::FullscreenPass(ScreenProgram& p, RenderTarget& dst, int x, int y, int w, int h) {
    glBindFramebuffer(GL_FRAMEBUFFER, dst.fbo);
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
    glUseProgram(p.id);
    boundProgram = p.id;
    glBindVertexArray(emptyVao);
    boundVao = emptyVao;
    glDrawArrays(GL_TRIANGLES, 0, 3);
    stats.drawCalls++;
}

// Works on one camera's rectangle of the scene: the result goes to a separate target and is then
// copied back, because a texture cannot be sampled while it is drawn into. If one of the three
// programs is unavailable, the scene stays as it was.
void RenderSystem::Impl::PostProcess(const PostSettings& s, int vx, int vy, int vw, int vh) {
    ScreenProgram* bright = shaders.Screen("bright");
    ScreenProgram* blur = shaders.Screen("blur");
    ScreenProgram* comp = shaders.Screen("composite");
    if (!bright->id || !blur->id || !comp->id) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    SetCull(false);
    // The rectangle as fractions of the scene: the right half of 1280 x 720 gives (0.5, 0, 0.5,
    // 1).
    Vector4 rect(float(vx) / float(scene.width), float(vy) / float(scene.height),
                 float(vw) / float(scene.width), float(vh) / float(scene.height));
    // A 640 x 360 view blurs at 160 x 90; the lower limit of 1 keeps a view under four pixels from
    // asking for an empty texture.
    int bw = std::max(1, vw / 4), bh = std::max(1, vh / 4);
    bloomA.Ensure(bw, bh, false);
    bloomB.Ensure(bw, bh, false);
    bool bloom = s.bloomIntensity > 0.001f;
    glActiveTexture(GL_TEXTURE0);
    if (bloom) {
        glBindTexture(GL_TEXTURE_2D, scene.color);
        glUseProgram(bright->id);
        glUniform1i(bright->Uniform("uSource"), 0);
        glUniform4fv(bright->Uniform("uRect"), 1, glm::value_ptr(rect));
        glUniform1f(bright->Uniform("uThreshold"), s.bloomThreshold);
        FullscreenPass(*bright, bloomA, 0, 0, bw, bh);
        glUseProgram(blur->id);
        glUniform1i(blur->Uniform("uSource"), 0);
        glBindTexture(GL_TEXTURE_2D, bloomA.color);
        // The blur is split in two, sideways from A into B and then upright from B back into A, so
        // the final bloom is in A.
        glUniform2f(blur->Uniform("uStep"), s.blurSize / float(bw), 0);
        FullscreenPass(*blur, bloomB, 0, 0, bw, bh);
        glBindTexture(GL_TEXTURE_2D, bloomB.color);
        glUniform2f(blur->Uniform("uStep"), 0, s.blurSize / float(bh));
        FullscreenPass(*blur, bloomA, 0, 0, bw, bh);
    }
    post.Ensure(vw, vh, false);
    glUseProgram(comp->id);
    glBindTexture(GL_TEXTURE_2D, scene.color);
    glActiveTexture(GL_TEXTURE1);
    // Without bloom, A may hold an older image, so white is bound and the intensity sent is 0.
    glBindTexture(GL_TEXTURE_2D, bloom ? bloomA.color : gpu->white());
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(comp->Uniform("uSource"), 0);
    glUniform1i(comp->Uniform("uBloom"), 1);
    glUniform4fv(comp->Uniform("uRect"), 1, glm::value_ptr(rect));
    glUniform1f(comp->Uniform("uBloomIntensity"), bloom ? s.bloomIntensity : 0.0f);
    glUniform1f(comp->Uniform("uSaturation"), s.saturation);
    glUniform1f(comp->Uniform("uContrast"), s.contrast);
    glUniform1f(comp->Uniform("uVignette"), s.vignette);
    FullscreenPass(*comp, post, 0, 0, vw, vh);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, post.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, scene.fbo);
    // Scissoring also clips a blit, and the last pass left it at the origin, which would cut off a
    // view placed elsewhere in the scene. It stays off on return.
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, vw, vh, vx, vy, vx + vw, vy + vh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glEnable(GL_DEPTH_TEST);
}
