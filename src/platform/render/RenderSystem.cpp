#include "platform/render/RenderSystem.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstring>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <unordered_map>
#include <unordered_set>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/render/Bloom.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PostProcessLayer.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/ShadowProjector.h"
#include "platform/render/Skidmarks.h"
#include "platform/render/detail/GpuCache.h"
#include "platform/render/detail/ShaderLibrary.h"
#include "platform/render/detail/UiPainter.h"
#include "platform/ui/TextMesh.h"
#include "platform/window/Window.h"

namespace {
RenderSystem* gCurrent = nullptr;

struct DrawItem {
    ShaderProgram* program;
    const Material* material;
    const GpuMesh* mesh;
    int submesh;
    const Matrix4* model;
    Color tint;
    float distance;
};

struct Plane {
    Vector3 n;
    float d;
};

// Frustum planes of a view-projection matrix (pointing inwards).
std::array<Plane, 6> FrustumOf(const Matrix4& m) {
    Matrix4 t = glm::transpose(m);
    Vector4 rows[6] = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    std::array<Plane, 6> out;
    for (int i = 0; i < 6; ++i) {
        float len = glm::length(Vector3(rows[i]));
        out[i] = {Vector3(rows[i]) / len, rows[i].w / len};
    }
    return out;
}

bool Visible(const std::array<Plane, 6>& planes, const Bounds& local, const Matrix4& model) {
    Vector3 c = Vector3(model * Vector4(local.center(), 1));
    Vector3 e = local.size() * 0.5f;
    glm::mat3 a(model);
    Vector3 we = glm::abs(a[0]) * e.x + glm::abs(a[1]) * e.y + glm::abs(a[2]) * e.z;
    for (const Plane& p : planes)
        if (Vec3::Dot(p.n, c) + p.d + Vec3::Dot(glm::abs(p.n), we) < 0) return false;
    return true;
}

Matrix4 ViewOf(const Transform* t) {
    Matrix4 world = glm::translate(Matrix4(1), t->position()) * glm::mat4_cast(t->rotation());
    return glm::scale(Matrix4(1), Vector3(1, 1, -1)) * glm::inverse(world);
}

Matrix4 ProjectorViewProj(const ShadowProjector& p) {
    float s = std::max(p.orthographicSize, 0.01f);
    float n = std::max(p.nearClipPlane, 0.0f), f = std::max(p.farClipPlane, n + 0.01f);
    return glm::ortho(-s, s, -s, s, n, f) * ViewOf(p.transform());
}

bool ActiveOn(const Component* c) { return c && c->isActiveAndEnabled(); }

struct PostSettings {
    bool any = false;
    float bloomIntensity = 0, bloomThreshold = 1, blurSize = 1.5f;
    float saturation = 1, contrast = 1, vignette = 0;
};

PostSettings PostFor(const Camera& cam) {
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
        s.bloomThreshold = std::min(s.bloomThreshold, b->threshold);
        s.blurSize = b->blurSize;
    }
    return s;
}
}  // namespace

struct RenderSystem::Impl {
    bool ok = false;
    ShaderLibrary shaders;
    std::unique_ptr<GpuCache> gpu;
    UiPainter ui;
    RenderTarget scene, post, bloomA, bloomB;
    RenderTarget shadowAtlas;
    std::unordered_map<const ShadowProjector*, Vector4> silhouetteTiles;  // UV rectangles in the atlas
    std::unordered_map<const ParticleSystem*, std::unique_ptr<Mesh>> particleMeshes;
    std::unordered_map<const TextMesh*, std::unique_ptr<Mesh>> textMeshes;
    uint32_t emptyVao = 0;
    int screenW = 0, screenH = 0;
    float renderScale = 1;  // of the 3D view against the screen
    RenderStats stats;
    uint64_t cameraStamp = 0;
    Material defaultMaterial;

    // The camera being drawn.
    Matrix4 view{1}, proj{1}, viewProj{1};
    Vector3 cameraPos{0}, cameraRight{1, 0, 0}, cameraUp{0, 1, 0}, cameraForward{0, 0, 1};
    Vector3 lightDir{0, 1, 0}, lightColor{0};
    Vector4 fogParams{0}, viewport{0};
    bool cullEnabled = true;
    std::vector<DrawItem> opaque, casters, transparent;
    // Renderers of shadow targets: drawn after the shadows so a shadow never falls on its caster.
    std::unordered_set<const MeshRenderer*> shadowCasters;
    std::vector<Matrix4> identity{Matrix4(1)};

    // Bound state, to skip redundant changes.
    uint32_t boundProgram = 0, boundVao = 0;
    const Material* boundMaterial = nullptr;

    void ResetState() {
        boundProgram = boundVao = 0;
        boundMaterial = nullptr;
    }

    void SetCull(bool on) {
        if (on == cullEnabled) return;
        cullEnabled = on;
        on ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
    }

    bool HasBump(const Material& m) {
        Texture* t = m.GetTexture("_BumpMap");
        return t && gpu->Texture(*t) != 0;
    }

    ShaderProgram* ProgramFor(const Material& m) { return shaders.Get(ShaderRoleOf(m.shader), HasBump(m)); }

    void SetCameraUniforms(ShaderProgram& p) {
        p.cameraStamp = cameraStamp;
        glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniform3fv(p.cameraPos, 1, glm::value_ptr(cameraPos));
        glUniform3fv(p.lightDir, 1, glm::value_ptr(lightDir));
        glUniform3fv(p.lightColor, 1, glm::value_ptr(lightColor));
        Color a = RenderSettings::ambientLight;
        glUniform3f(p.ambient, a.r, a.g, a.b);
        Color f = RenderSettings::fogColor;
        glUniform4f(p.fogColor, f.r, f.g, f.b, 1);
        glUniform4fv(p.fogParams, 1, glm::value_ptr(fogParams));
        glUniform1f(p.time, Time::time());
    }

    void BindMaterial(ShaderProgram& p, const Material& m) {
        Texture* main = m.GetTexture("_MainTex");
        uint32_t mainId = main ? gpu->Texture(*main) : 0;
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, mainId ? mainId : gpu->white());
        glUniform1f(p.hasMainTex, mainId ? 1.0f : 0.0f);
        if (p.normalMap) {
            Texture* bump = m.GetTexture("_BumpMap");
            uint32_t bumpId = bump ? gpu->Texture(*bump) : 0;
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, bumpId ? bumpId : gpu->flatNormal());
            glActiveTexture(GL_TEXTURE0);
        }
        glUniform4f(p.tiling, m.mainTextureScale.x, m.mainTextureScale.y, 0, 0);
        glUniform1f(p.cutoff, m.GetFloat("_Cutoff", 0.5f));
        glUniform1f(p.specular, m.GetFloat("_Specular", 0.3f));
    }

    void Draw(const DrawItem& it) {
        ShaderProgram& p = *it.program;
        if (p.id != boundProgram) {
            glUseProgram(p.id);
            boundProgram = p.id;
            boundMaterial = nullptr;
        }
        if (p.cameraStamp != cameraStamp) SetCameraUniforms(p);
        if (it.material != boundMaterial) {
            BindMaterial(p, *it.material);
            boundMaterial = it.material;
        }
        SetCull(!p.twoSided);
        Color c = it.material->color;
        glUniform4f(p.color, c.r * it.tint.r, c.g * it.tint.g, c.b * it.tint.b, c.a * it.tint.a);
        glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(*it.model));
        glm::mat3 nm = glm::inverseTranspose(glm::mat3(*it.model));
        glUniformMatrix3fv(p.normalMat, 1, GL_FALSE, glm::value_ptr(nm));
        if (it.mesh->vao != boundVao) {
            glBindVertexArray(it.mesh->vao);
            boundVao = it.mesh->vao;
        }
        auto [first, count] = it.mesh->submeshes[size_t(it.submesh)];
        glDrawElements(GL_TRIANGLES, GLsizei(count), GL_UNSIGNED_INT, (void*)(uintptr_t(first) * 4));
        stats.drawCalls++;
        stats.triangles += int(count / 3);
    }

    void Collect(const Camera& cam, const std::array<Plane, 6>& planes) {
        opaque.clear();
        casters.clear();
        transparent.clear();
        uint32_t mask = uint32_t(cam.cullingMask);
        for (MeshRenderer* r : MeshRenderer::all()) {
            GameObject* go = r->gameObject();
            if (!go->activeInHierarchy() || !((mask >> (go->layer & 31)) & 1u)) continue;
            MeshFilter* f = go->GetComponent<MeshFilter>();
            if (!f || !f->mesh) continue;
            const GpuMesh* g = gpu->Mesh(*f->mesh);
            if (!g) continue;
            const Matrix4& model = r->transform()->localToWorldMatrix();
            if (!Visible(planes, g->bounds, model)) {
                stats.culled++;
                continue;
            }
            float dist = Vec3::Distance(Vector3(model[3]), cameraPos);
            for (size_t i = 0; i < g->submeshes.size(); ++i) {
                const Material* m = i < r->materials.size() ? r->materials[i].get() : nullptr;
                if (!m && i > 0) continue;  // extra sub-meshes without a material are not drawn
                if (!m) m = &defaultMaterial;
                ShaderProgram* p = ProgramFor(*m);
                if (!p->id || g->submeshes[i].second == 0) continue;
                DrawItem it{p, m, g, int(i), &model, r->tint, dist};
                if (p->blended || m->renderQueue >= 3000)
                    transparent.push_back(it);
                else if (!r->receiveShadows || shadowCasters.count(r))
                    casters.push_back(it);
                else
                    opaque.push_back(it);
            }
        }
        auto byState = [](const DrawItem& a, const DrawItem& b) {
            if (a.material->renderQueue != b.material->renderQueue)
                return a.material->renderQueue < b.material->renderQueue;
            if (a.program != b.program) return a.program < b.program;
            if (a.material != b.material) return a.material < b.material;
            // Near first, so the depth test spares the shading of what is hidden behind.
            return a.distance < b.distance;
        };
        std::sort(opaque.begin(), opaque.end(), byState);
        std::sort(casters.begin(), casters.end(), byState);
        std::sort(transparent.begin(), transparent.end(), [](const DrawItem& a, const DrawItem& b) {
            if (a.material->renderQueue != b.material->renderQueue)
                return a.material->renderQueue < b.material->renderQueue;
            return a.distance > b.distance;
        });
    }

    void SetupCamera(const Camera& cam, int vw, int vh) {
        view = cam.ViewMatrix();
        proj = cam.ProjectionMatrix(vh > 0 ? float(vw) / float(vh) : 1.0f);
        viewProj = proj * view;
        cameraPos = cam.transform()->position();
        cameraRight = cam.transform()->right();
        cameraUp = cam.transform()->up();
        cameraForward = cam.transform()->forward();
        ++cameraStamp;
        if (Light* sun = Light::sun(); sun && sun->gameObject()->activeInHierarchy()) {
            lightDir = -sun->transform()->forward();
            lightColor = Vector3(sun->color.r, sun->color.g, sun->color.b) * sun->intensity;
        } else {
            // A scene without a sun still shows its shapes: a default afternoon sun.
            lightDir = Vec3::Normalize(Vector3(-0.35f, 0.77f, -0.53f));
            lightColor = Vector3(0.9f, 0.87f, 0.8f);
        }
        bool fog = RenderSettings::fog && cam.renderFog;
        fogParams = Vector4(fog ? float(int(RenderSettings::fogMode)) : 0.0f, RenderSettings::fogDensity,
                            RenderSettings::fogStartDistance, RenderSettings::fogEndDistance);
    }

    void Clear(const Camera& cam) {
        switch (cam.clearFlags) {
            case CameraClearFlags::Skybox: {
                Color h = RenderSettings::skyHorizonColor;
                glClearColor(h.r, h.g, h.b, 1);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                break;
            }
            case CameraClearFlags::SolidColor: {
                Color b = cam.backgroundColor;
                glClearColor(b.r, b.g, b.b, b.a);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                break;
            }
            case CameraClearFlags::Depth:
                glClear(GL_DEPTH_BUFFER_BIT);
                break;
            case CameraClearFlags::Nothing:
                break;
        }
    }

    void DrawSky() {
        ScreenProgram* p = shaders.Screen("sky");
        if (!p->id) return;
        glUseProgram(p->id);
        boundProgram = p->id;
        // The sky ignores the camera position: only directions matter.
        Matrix4 rotOnly = view;
        rotOnly[3] = Vector4(0, 0, 0, 1);
        Matrix4 inv = glm::inverse(proj * rotOnly);
        glUniformMatrix4fv(p->Uniform("uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
        auto rgb = [](const Color& c) { return Vector3(c.r, c.g, c.b); };
        glUniform3fv(p->Uniform("uTop"), 1, glm::value_ptr(rgb(RenderSettings::skyTopColor)));
        glUniform3fv(p->Uniform("uHorizon"), 1, glm::value_ptr(rgb(RenderSettings::skyHorizonColor)));
        glUniform3fv(p->Uniform("uGround"), 1, glm::value_ptr(rgb(RenderSettings::groundColor)));
        glUniform3fv(p->Uniform("uSunDir"), 1, glm::value_ptr(lightDir));
        glUniform3fv(p->Uniform("uSunColor"), 1, glm::value_ptr(lightColor));
        glUniform4f(p->Uniform("uFogColor"), RenderSettings::fogColor.r, RenderSettings::fogColor.g,
                    RenderSettings::fogColor.b, 1);
        glUniform1f(p->Uniform("uFog"), fogParams.x > 0 ? 0.6f : 0.0f);
        uint32_t skyTex = 0;
        if (RenderSettings::skybox)
            if (Texture* t = RenderSettings::skybox->GetTexture("_MainTex")) skyTex = gpu->Texture(*t);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, skyTex ? skyTex : gpu->white());
        glUniform1i(p->Uniform("uSkyTex"), 0);
        glUniform1f(p->Uniform("uHasSkyTex"), skyTex ? 1.0f : 0.0f);
        boundMaterial = nullptr;
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        SetCull(false);
        glBindVertexArray(emptyVao);
        boundVao = emptyVao;
        glDrawArrays(GL_TRIANGLES, 0, 3);
        stats.drawCalls++;
        glDepthMask(GL_TRUE);
        glDepthFunc(GL_LESS);
    }

    void DrawSkidmarks() {
        for (Skidmarks* s : Skidmarks::all()) {
            if (!s->gameObject()->activeInHierarchy() || !s->mesh()) continue;
            const GpuMesh* g = gpu->Mesh(*s->mesh());
            if (!g || g->submeshes.empty() || g->submeshes[0].second == 0) continue;
            Material* m = s->markMaterial();
            DrawItem it{ProgramFor(*m), m, g, 0, &identity[0], Color::white(), 0};
            if (!it.program->id) continue;
            SetCull(false);
            Draw(it);
        }
    }

    // Every projector's silhouette goes into one atlas, drawn in one pass: software GL finishes
    // all drawing into a texture before it is sampled, so one target costs one such wait.
    void RenderSilhouettes() {
        shadowCasters.clear();
        silhouetteTiles.clear();
        ScreenProgram* p = shaders.Screen("silhouette");
        if (!p->id) return;
        struct Job {
            ShadowProjector* projector;
            int w, h;
        };
        std::vector<Job> jobs;
        for (ShadowProjector* sp : ShadowProjector::all())
            if (sp->gameObject()->activeInHierarchy() && sp->target.get())
                jobs.push_back(
                    {sp, std::clamp(sp->textureWidth, 8, 512), std::clamp(sp->textureHeight, 8, 512)});
        if (jobs.empty()) return;
        // Shelf packing with a pixel of clear border round each tile, shrunk until it fits.
        const int atlasW = 1024, maxH = 2048;
        std::vector<Vector4> tiles;
        int shelfH = 0;
        for (float shrink = 1;; shrink *= 0.5f) {
            tiles.clear();
            int x = 0, y = 0;
            shelfH = 0;
            for (const Job& j : jobs) {
                int w = std::max(8, int(float(j.w) * shrink)) + 2,
                    h = std::max(8, int(float(j.h) * shrink)) + 2;
                if (x + w > atlasW) {
                    x = 0;
                    y += shelfH;
                    shelfH = 0;
                }
                tiles.push_back(Vector4(float(x + 1), float(y + 1), float(w - 2), float(h - 2)));
                x += w;
                shelfH = std::max(shelfH, h);
            }
            shelfH += y;
            if (shelfH <= maxH || shrink < 0.05f) break;
        }
        int atlasH = 64;
        while (atlasH < shelfH) atlasH *= 2;
        shadowAtlas.Ensure(atlasW, atlasH, false);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowAtlas.fbo);
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, atlasW, atlasH);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        glUseProgram(p->id);
        boundProgram = p->id;
        SetCull(false);
        glDisable(GL_DEPTH_TEST);
        int viewProjLoc = p->Uniform("uViewProj"), modelLoc = p->Uniform("uModel");
        for (size_t i = 0; i < jobs.size(); ++i) {
            ShadowProjector* sp = jobs[i].projector;
            Vector4 t = tiles[i];
            glViewport(int(t.x), int(t.y), int(t.z), int(t.w));
            silhouetteTiles[sp] =
                Vector4(t.x / float(atlasW), t.y / float(atlasH), t.z / float(atlasW), t.w / float(atlasH));
            Matrix4 vp = ProjectorViewProj(*sp);
            glUniformMatrix4fv(viewProjLoc, 1, GL_FALSE, glm::value_ptr(vp));
            for (MeshRenderer* r : sp->target.get()->gameObject()->GetComponentsInChildren<MeshRenderer>()) {
                shadowCasters.insert(r);
                if (!r->castShadows || !r->enabled()) continue;
                MeshFilter* f = r->GetComponent<MeshFilter>();
                if (!f || !f->mesh) continue;
                const GpuMesh* g = gpu->Mesh(*f->mesh);
                if (!g) continue;
                glUniformMatrix4fv(modelLoc, 1, GL_FALSE,
                                   glm::value_ptr(r->transform()->localToWorldMatrix()));
                glBindVertexArray(g->vao);
                boundVao = g->vao;
                for (auto [first, count] : g->submeshes)
                    glDrawElements(GL_TRIANGLES, GLsizei(count), GL_UNSIGNED_INT,
                                   (void*)(uintptr_t(first) * 4));
                stats.drawCalls++;
            }
        }
        glEnable(GL_DEPTH_TEST);
    }

    // Screen rectangle (in target pixels) covered by a projector's box; false when off screen.
    bool DecalRect(const ShadowProjector& sp, int vx, int vy, int vw, int vh, int rect[4]) {
        Matrix4 toWorld = glm::inverse(ProjectorViewProj(sp));
        Vector2 lo(1e9f), hi(-1e9f);
        for (int i = 0; i < 8; ++i) {
            Vector4 corner(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1, 1);
            Vector4 w = toWorld * corner;
            Vector4 clip = viewProj * Vector4(Vector3(w) / w.w, 1);
            if (clip.w <= 0.01f) {  // behind the camera: cover the whole view
                lo = Vector2(-1);
                hi = Vector2(1);
                break;
            }
            Vector2 ndc = Vector2(clip) / clip.w;
            lo = glm::min(lo, ndc);
            hi = glm::max(hi, ndc);
        }
        lo = glm::clamp(lo, Vector2(-1), Vector2(1));
        hi = glm::clamp(hi, Vector2(-1), Vector2(1));
        if (hi.x <= lo.x || hi.y <= lo.y) return false;
        rect[0] = vx + int((lo.x * 0.5f + 0.5f) * float(vw));
        rect[1] = vy + int((lo.y * 0.5f + 0.5f) * float(vh));
        rect[2] = int((hi.x - lo.x) * 0.5f * float(vw)) + 2;
        rect[3] = int((hi.y - lo.y) * 0.5f * float(vh)) + 2;
        return true;
    }

    void DrawShadows(RenderTarget& target, int vx, int vy, int vw, int vh) {
        if (ShadowProjector::all().empty() || !target.depth) return;
        ScreenProgram* p = shaders.Screen("shadowDecal");
        if (!p->id) return;
        glBindFramebuffer(GL_FRAMEBUFFER, target.colorOnlyFbo);
        glUseProgram(p->id);
        boundProgram = p->id;
        boundMaterial = nullptr;
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        SetCull(false);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, target.depth);
        glActiveTexture(GL_TEXTURE0);
        glUniform1i(p->Uniform("uDepth"), 1);
        glUniform1i(p->Uniform("uShadowTex"), 0);
        Matrix4 inv = glm::inverse(viewProj);
        glUniformMatrix4fv(p->Uniform("uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
        glUniform4f(p->Uniform("uViewport"), float(vx), float(vy), float(vw), float(vh));
        glBindVertexArray(emptyVao);
        boundVao = emptyVao;
        for (ShadowProjector* sp : ShadowProjector::all()) {
            if (!sp->gameObject()->activeInHierarchy()) continue;
            int rect[4];
            if (!DecalRect(*sp, vx, vy, vw, vh, rect)) continue;
            glScissor(rect[0], rect[1], rect[2], rect[3]);
            auto it = silhouetteTiles.find(sp);
            bool blob = it == silhouetteTiles.end() || !sp->target.get();
            glBindTexture(GL_TEXTURE_2D, blob ? gpu->white() : shadowAtlas.color);
            Vector4 tile = blob ? Vector4(0, 0, 1, 1) : it->second;
            glUniform4fv(p->Uniform("uTile"), 1, glm::value_ptr(tile));
            glUniform1f(p->Uniform("uBlob"), blob ? 1.0f : 0.0f);
            glUniform1f(p->Uniform("uOpacity"), Mathf::Clamp01(sp->opacity));
            Matrix4 proj = ProjectorViewProj(*sp);
            glUniformMatrix4fv(p->Uniform("uProjector"), 1, GL_FALSE, glm::value_ptr(proj));
            glDrawArrays(GL_TRIANGLES, 0, 3);
            stats.drawCalls++;
        }
        glScissor(vx, vy, vw, vh);
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        glEnable(GL_DEPTH_TEST);
        glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    }

    // Camera-facing quads for every live particle, in world space.
    void BuildParticles(const ParticleSystem& ps, Mesh& m) {
        m.vertices.clear();
        m.uv.clear();
        m.colors.clear();
        m.normals.clear();
        m.submeshes.assign(1, {});
        auto& tris = m.triangles();
        for (const auto& p : ps.particles()) {
            float life = Mathf::Clamp01(p.age / p.lifetime);
            float size = p.size * Mathf::LerpUnclamped(1.0f, ps.endSizeFactor, life) * 0.5f;
            Color c = p.color;
            c.a *= (1.0f - life) * Mathf::Clamp01(life * 8.0f);  // fade in quickly, out slowly
            Vector3 r = cameraRight * size, u = cameraUp * size;
            uint32_t base = uint32_t(m.vertices.size());
            m.vertices.insert(m.vertices.end(), {p.position - r - u, p.position - r + u, p.position + r + u,
                                                 p.position + r - u});
            m.uv.insert(m.uv.end(), {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)});
            m.colors.insert(m.colors.end(), {c, c, c, c});
            tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
        m.normals.assign(m.vertices.size(), -cameraForward);
        m.MarkChanged();
    }

    void DrawParticles() {
        for (auto it = particleMeshes.begin(); it != particleMeshes.end();) {
            auto& all = ParticleSystem::all();
            if (std::find(all.begin(), all.end(), it->first) == all.end())
                it = particleMeshes.erase(it);
            else
                ++it;
        }
        std::vector<std::pair<float, ParticleSystem*>> order;
        for (ParticleSystem* ps : ParticleSystem::all())
            if (ps->gameObject()->activeInHierarchy() && ps->particleCount() > 0)
                order.push_back({Vec3::Distance(ps->transform()->position(), cameraPos), ps});
        std::sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first > b.first; });
        for (auto& [d, ps] : order) {
            auto& mesh = particleMeshes[ps];
            if (!mesh) mesh = std::make_unique<Mesh>();
            BuildParticles(*ps, *mesh);
            const GpuMesh* g = gpu->Mesh(*mesh);
            if (!g) continue;
            Material* m = ps->particleMaterial();
            DrawItem it{ProgramFor(*m), m, g, 0, &identity[0], Color::white(), d};
            if (!it.program->id) continue;
            Draw(it);
        }
    }

    // Glyph quads of a world text in its object's local x/y plane, placed by its anchor.
    FontAtlas* BuildText(const TextMesh& t, Mesh& m) {
        m.vertices.clear();
        m.uv.clear();
        m.colors.clear();
        m.normals.clear();
        m.submeshes.assign(1, {});
        const int px = 64;
        FontAtlas* atlas = ui.fonts().Get("", false, px);
        if (!atlas) return nullptr;
        struct LineSpan {
            size_t first;
            float width;
        };
        std::vector<LineSpan> lines{{0, 0}};
        float unit = std::max(t.characterSize, 0.0001f), lineHeight = float(t.fontSize) * unit * 1.15f;
        float penX = 0, baseline = 0;
        for (const TextRun& run : t.runs()) {
            FontAtlas* a = atlas;  // one atlas (and draw) per text, so bold is not told apart here
            float scale = run.size * unit * (run.superscript ? 0.6f : 1.0f) / float(px);
            float raise = run.superscript ? run.size * unit * 0.4f : 0;
            for (size_t i = 0; i < run.text.size();) {
                uint32_t cp = NextCodepoint(run.text, i);
                if (cp == '\n') {
                    lines.back().width = penX;
                    lines.push_back({m.vertices.size(), 0});
                    penX = 0;
                    baseline -= lineHeight;
                    continue;
                }
                const Glyph* g = a->Find(cp);
                if (!g) continue;
                if (g->x1 > g->x0) {
                    float x0 = penX + g->x0 * scale, x1 = penX + g->x1 * scale;
                    float y0 = baseline + raise + g->y0 * scale, y1 = baseline + raise + g->y1 * scale;
                    float shear = run.italic ? 0.2f : 0.0f;
                    uint32_t b = uint32_t(m.vertices.size());
                    m.vertices.insert(m.vertices.end(), {{x0 + (y0 - baseline) * shear, y0, 0},
                                                         {x1 + (y0 - baseline) * shear, y0, 0},
                                                         {x1 + (y1 - baseline) * shear, y1, 0},
                                                         {x0 + (y1 - baseline) * shear, y1, 0}});
                    m.uv.insert(m.uv.end(), {{g->u0, g->v0}, {g->u1, g->v0}, {g->u1, g->v1}, {g->u0, g->v1}});
                    m.colors.insert(m.colors.end(), 4, run.color);
                    m.triangles().insert(m.triangles().end(), {b, b + 1, b + 2, b, b + 2, b + 3});
                }
                penX += g->advance * scale;
            }
        }
        lines.back().width = penX;
        int column = int(t.anchor) % 3, row = int(t.anchor) / 3;
        float ascent = float(t.fontSize) * unit * 0.75f;
        float total = lineHeight * float(lines.size() - 1) + ascent;
        float dy = row == 0 ? -ascent : row == 1 ? total * 0.5f - ascent : total - ascent;
        for (size_t l = 0; l < lines.size(); ++l) {
            size_t end = l + 1 < lines.size() ? lines[l + 1].first : m.vertices.size();
            float dx = column == 0 ? 0 : column == 1 ? -lines[l].width * 0.5f : -lines[l].width;
            for (size_t v = lines[l].first; v < end; ++v) m.vertices[v] += Vector3(dx, dy, 0);
        }
        m.normals.assign(m.vertices.size(), Vec3::back);
        m.MarkChanged();
        return atlas;
    }

    void DrawWorldTexts(const Camera& cam) {
        Engine* world = Engine::Current();
        if (!world) return;
        std::vector<TextMesh*> texts = world->FindObjectsOfType<TextMesh>();
        for (auto it = textMeshes.begin(); it != textMeshes.end();)
            it = std::find(texts.begin(), texts.end(), it->first) == texts.end() ? textMeshes.erase(it)
                                                                                 : std::next(it);
        ShaderProgram* p = shaders.Get(ShaderRole::Text, false);
        if (!p->id) return;
        uint32_t mask = uint32_t(cam.cullingMask);
        for (TextMesh* t : texts) {
            if (!t->isActiveAndEnabled() || !((mask >> (t->gameObject()->layer & 31)) & 1u)) continue;
            auto& mesh = textMeshes[t];
            if (!mesh) mesh = std::make_unique<Mesh>();
            FontAtlas* atlas = BuildText(*t, *mesh);
            const GpuMesh* g = atlas ? gpu->Mesh(*mesh) : nullptr;
            if (!g) continue;
            if (p->id != boundProgram) {
                glUseProgram(p->id);
                boundProgram = p->id;
            }
            if (p->cameraStamp != cameraStamp) SetCameraUniforms(*p);
            boundMaterial = nullptr;
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, atlas->texture);
            glUniform4f(p->tiling, 1, 1, 0, 0);
            glUniform4f(p->color, 1, 1, 1, 1);
            SetCull(false);
            const Matrix4& model = t->transform()->localToWorldMatrix();
            glUniformMatrix4fv(p->model, 1, GL_FALSE, glm::value_ptr(model));
            glm::mat3 nm = glm::inverseTranspose(glm::mat3(model));
            glUniformMatrix3fv(p->normalMat, 1, GL_FALSE, glm::value_ptr(nm));
            glBindVertexArray(g->vao);
            boundVao = g->vao;
            glDrawElements(GL_TRIANGLES, GLsizei(g->submeshes[0].second), GL_UNSIGNED_INT, nullptr);
            stats.drawCalls++;
        }
    }

    void RenderCamera(Camera& cam, RenderTarget& target, int vx, int vy, int vw, int vh) {
        if (vw <= 0 || vh <= 0) return;
        stats.cameras++;
        glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
        glViewport(vx, vy, vw, vh);
        glEnable(GL_SCISSOR_TEST);
        glScissor(vx, vy, vw, vh);
        glDepthMask(GL_TRUE);
        Clear(cam);
        SetupCamera(cam, vw, vh);
        viewport = Vector4(float(vx), float(vy), float(vw), float(vh));
        Collect(cam, FrustumOf(viewProj));
        ResetState();
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDisable(GL_BLEND);
        for (const DrawItem& it : opaque) Draw(it);
        if (cam.clearFlags == CameraClearFlags::Skybox) DrawSky();
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        DrawSkidmarks();
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        DrawShadows(target, vx, vy, vw, vh);
        ResetState();
        for (const DrawItem& it : casters) Draw(it);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (const DrawItem& it : transparent) Draw(it);
        DrawWorldTexts(cam);
        DrawParticles();
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glBindVertexArray(0);
        boundVao = 0;
    }

    void FullscreenPass(ScreenProgram& p, RenderTarget& dst, int x, int y, int w, int h) {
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

    void PostProcess(const PostSettings& s, int vx, int vy, int vw, int vh) {
        ScreenProgram* bright = shaders.Screen("bright");
        ScreenProgram* blur = shaders.Screen("blur");
        ScreenProgram* comp = shaders.Screen("composite");
        if (!bright->id || !blur->id || !comp->id) return;
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        SetCull(false);
        Vector4 rect(float(vx) / float(scene.width), float(vy) / float(scene.height),
                     float(vw) / float(scene.width), float(vh) / float(scene.height));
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
        glDisable(GL_SCISSOR_TEST);
        glBlitFramebuffer(0, 0, vw, vh, vx, vy, vx + vw, vy + vh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glEnable(GL_DEPTH_TEST);
    }
};

RenderSystem::RenderSystem() : impl_(std::make_unique<Impl>()) {}

RenderSystem::~RenderSystem() {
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
    if (epoxy_gl_version() < 33) {
        Logf("renderer: OpenGL 3.3 is needed, the context offers {}.{}", epoxy_gl_version() / 10,
             epoxy_gl_version() % 10);
        return false;
    }
    m.gpu = std::make_unique<GpuCache>();
    glGenVertexArrays(1, &m.emptyVao);
    GLint vp[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, vp);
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
    m.ok = m.shaders.Get(ShaderRole::Lit, false)->id != 0;
    if (!m.ok) Log("renderer: the built-in shaders do not compile");
    gCurrent = this;
    return m.ok;
}

void RenderSystem::Shutdown() {
    Impl& m = *impl_;
    if (!m.gpu) return;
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
        Texture::onDestroy = nullptr;
        (void)m.gpu.release();
    }
    m.ok = false;
}

void RenderSystem::EndFrame() {
    if (impl_->ok) RenderFrame();
}

void RenderSystem::SetScreenSize(int w, int h) {
    impl_->screenW = std::max(1, w);
    impl_->screenH = std::max(1, h);
}
void RenderSystem::SetRenderScale(float scale) { impl_->renderScale = Mathf::Clamp(scale, 0.25f, 1.0f); }
float RenderSystem::renderScale() const { return impl_->renderScale; }
int RenderSystem::screenWidth() const { return impl_->screenW; }
int RenderSystem::screenHeight() const { return impl_->screenH; }
const RenderStats& RenderSystem::stats() const { return impl_->stats; }

void RenderSystem::RenderFrame() {
    Impl& m = *impl_;
    if (!m.ok) return;
    m.stats = {};
    glEnable(GL_CULL_FACE);
    m.cullEnabled = true;
    std::vector<Camera*> cams;
    for (Camera* c : Camera::allCameras())
        if (c->gameObject()->activeInHierarchy()) cams.push_back(c);
    std::stable_sort(cams.begin(), cams.end(), [](const Camera* a, const Camera* b) {
        bool ta = a->targetTexture != nullptr, tb = b->targetTexture != nullptr;
        if (ta != tb) return ta;
        return a->depth < b->depth;
    });
    int sceneW = std::max(1, int(float(m.screenW) * m.renderScale + 0.5f));
    int sceneH = std::max(1, int(float(m.screenH) * m.renderScale + 0.5f));
    m.scene.Ensure(sceneW, sceneH);
    m.RenderSilhouettes();
    bool drewScreen = false;
    for (Camera* cam : cams) {
        for (auto& hook : cam->onPreRender) hook(*cam);
        if (cam->targetTexture) {
            cam->targetTexture->renderTarget = true;  // materials that show it sample the render
            RenderTarget& rt = m.gpu->TargetOf(*cam->targetTexture);
            m.RenderCamera(*cam, rt, int(cam->rect.x * float(rt.width)), int(cam->rect.y * float(rt.height)),
                           int(cam->rect.z * float(rt.width)), int(cam->rect.w * float(rt.height)));
        } else {
            if (!drewScreen) {
                glBindFramebuffer(GL_FRAMEBUFFER, m.scene.fbo);
                glDisable(GL_SCISSOR_TEST);
                glClearColor(0, 0, 0, 1);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            }
            int vx = int(cam->rect.x * float(sceneW)), vy = int(cam->rect.y * float(sceneH));
            int vw = int(cam->rect.z * float(sceneW)), vh = int(cam->rect.w * float(sceneH));
            m.RenderCamera(*cam, m.scene, vx, vy, vw, vh);
            PostSettings post = PostFor(*cam);
            if (post.any && vw > 0 && vh > 0) m.PostProcess(post, vx, vy, vw, vh);
            drewScreen = true;
        }
        for (auto& hook : cam->onPostRender) hook(*cam);
    }
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, m.screenW, m.screenH);
    if (drewScreen) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m.scene.fbo);
        bool scaled = sceneW != m.screenW || sceneH != m.screenH;
        glBlitFramebuffer(0, 0, sceneW, sceneH, 0, 0, m.screenW, m.screenH, GL_COLOR_BUFFER_BIT,
                          scaled ? GL_LINEAR : GL_NEAREST);
    } else {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    m.ResetState();
    m.ui.Paint(*m.gpu, m.shaders, m.screenW, m.screenH);
    for (size_t i = 0; i < overlayPainters.size(); ++i) overlayPainters[i](*this);
    glBindVertexArray(0);
}

namespace {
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
