// Drop shadows: projector silhouettes rendered into one atlas, then projected onto the depth buffer.
#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PartBatch.h"
#include "platform/render/ShaderRole.h"
#include "platform/render/ShadowProjector.h"
#include "platform/render/detail/RenderSystemImpl.h"

namespace {
using Bounds3 = RenderSystem::Impl::Bounds3;

Matrix4 ViewOf(const Vector3& position, const Quaternion& rotation) {
    Matrix4 world = glm::translate(Matrix4(1), position) * glm::mat4_cast(rotation);
    return glm::scale(Matrix4(1), Vector3(1, 1, -1)) * glm::inverse(world);
}

Matrix4 ProjectorView(const ShadowProjector& p) {
    const Transform* t = p.transform();
    const Light* sun = Light::sun();
    const Transform* target = p.target.get();
    if (!p.followLight || !sun || !target) return ViewOf(t->position(), t->rotation());
    const Vector3 along = sun->transform()->forward();
    const float back = Vec3::Distance(t->position(), target->position());
    const Vector3 up = std::abs(along.y) > 0.99f ? target->forward() : Vec3::up;
    return ViewOf(target->position() - along * back, Quat::LookRotation(along, up));
}

Matrix4 ProjectorViewProj(const ShadowProjector& p) {
    float s = std::max(p.orthographicSize, 0.01f);
    float n = std::max(p.nearClipPlane, 0.0f), f = std::max(p.farClipPlane, n + 0.01f);
    return glm::ortho(-s, s, -s, s, n, f) * ProjectorView(p);
}

// The frustums of the cameras that draw to the screen.
void ScreenViews(int screenW, int screenH, std::vector<std::array<RenderSystem::Impl::Plane, 6>>& views) {
    views.clear();
    for (const Camera* c : Camera::allCameras()) {
        if (c->targetTexture || !c->gameObject()->activeInHierarchy()) continue;
        views.push_back(RenderSystem::Impl::FrustumOf(c->ProjectionMatrix(c->Aspect(screenW, screenH)) *
                                                      c->ViewMatrix()));
    }
}

// Every active camera's eye, for the size of the pictures a shadow gets.
void CameraEyes(int screenW, int screenH, std::vector<RenderSystem::Impl::CameraEye>& eyes) {
    eyes.clear();
    for (const Camera* c : Camera::allCameras()) {
        if (!c->gameObject()->activeInHierarchy()) continue;
        const Texture* t = c->targetTexture.get();
        const int w = t ? t->width : screenW, h = t ? t->height : screenH;
        const Matrix4 proj = c->ProjectionMatrix(c->Aspect(w, h));
        eyes.push_back({c->transform()->position(), 0.5f * float(h) * c->rect.w * std::abs(proj[1][1]),
                        proj[3][3] != 0});
    }
}

// The silhouette's tile, as wide as the projector asks, but no wider than the shadow's largest
// picture needs: a quarter more texels than it has pixels across, so a texel stays under a pixel,
// in powers of two from 32 (a shadow 10 m away needs a quarter of the width of one at 2.5 m). It
// shrinks only once the smaller tile would fit a picture half as large again, so a rider at the
// edge of a step does not make the shadow's edge flicker between two sharpnesses.
int SilhouetteSide(const std::vector<RenderSystem::Impl::CameraEye>& eyes, const ShadowProjector& sp,
                   int asked, int last) {
    if (eyes.empty()) return asked;
    const Vector3 at = sp.target.get()->position();
    const float metres = 2 * std::max(sp.orthographicSize, 0.01f);
    float pixels = 0;
    for (const auto& e : eyes) {
        const float depth = e.orthographic ? 1.0f : std::max(Vec3::Distance(e.position, at), 0.1f);
        pixels = std::max(pixels, metres * e.pixelsPerMetre / depth);
    }
    auto side = [&](float needed) {
        int s = 32;
        while (s < asked && float(s) < needed * 1.25f) s *= 2;
        return std::min(s, asked);
    };
    const int wanted = side(pixels);
    return wanted < last && side(pixels * 1.5f) >= last ? last : wanted;
}

// Whether any view sees part of a projector's box: a shadow nobody on screen can see is not drawn.
bool SeenByAny(const std::vector<std::array<RenderSystem::Impl::Plane, 6>>& views, const Matrix4& projector) {
    if (views.empty()) return true;  // nothing draws to the screen: keep every shadow
    const Matrix4 toWorld = glm::inverse(projector);
    std::array<Vector3, 8> corners;
    for (int i = 0; i < 8; ++i) {
        const Vector4 p = toWorld * Vector4(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1, 1);
        corners[size_t(i)] = Vector3(p) / p.w;
    }
    for (const auto& planes : views) {
        bool outside = false;
        for (const auto& plane : planes) {
            outside = std::all_of(corners.begin(), corners.end(),
                                  [&](const Vector3& c) { return Vec3::Dot(plane.n, c) + plane.d < 0; });
            if (outside) break;
        }
        if (!outside) return true;
    }
    return false;
}

// Grows `box` (projector clip space) by a mesh's bounds.
void AddBounds(const Matrix4& toProjector, const Bounds& local, Bounds3& box) {
    const Vector3 c = local.center(), e = local.size() * 0.5f;
    for (int i = 0; i < 8; ++i) {
        const Vector3 corner = c + Vector3(i & 1 ? e.x : -e.x, i & 2 ? e.y : -e.y, i & 4 ? e.z : -e.z);
        const Vector3 p = Vector3(toProjector * Vector4(corner, 1));
        box.lo = glm::min(box.lo, p);
        box.hi = glm::max(box.hi, p);
    }
}

// A closed shape's outline is covered by the faces the projector sees as well as by all of its
// faces, at half the pixels; a shape drawn from both sides may be open and casts from every face.
bool CastsFromBothSides(const Material* m) { return m && IsTwoSided(ShaderRoleOf(m->shader)); }

bool CastsFromBothSides(const MeshRenderer& r) {
    return std::any_of(r.materials.begin(), r.materials.end(),
                       [](const Asset<Material>& m) { return CastsFromBothSides(m.get()); });
}

bool CastsFromBothSides(const PartBatch& b) {
    return std::any_of(b.groups().begin(), b.groups().end(),
                       [](const PartBatch::Group& g) { return CastsFromBothSides(g.material.get()); });
}

// The part of a projector's box where its caster's shadow can fall: within the caster's outline,
// from the caster's nearest point along the projection to the far end. Nothing nearer to the
// light than the caster itself can be in its shadow.
Bounds3 ReceiverBox(const Bounds3& caster) {
    const float rim = 0.04f;  // a few silhouette texels, for the filtered edge
    Bounds3 box;
    box.lo = glm::clamp(caster.lo - rim, Vector3(-1), Vector3(1));
    box.hi = Vector3(glm::clamp(Vector2(caster.hi) + rim, Vector2(-1), Vector2(1)), 1.0f);
    return box;
}

// Points of a box's edges in front of the camera's near plane, as clip coordinates.
int VisibleEdgePoints(const std::array<Vector4, 8>& corners, std::array<Vector4, 24>& out) {
    constexpr float kNear = 0.01f;
    int n = 0;
    for (int a = 0; a < 8; ++a)
        for (int bit : {1, 2, 4}) {
            if (a & bit) continue;
            const Vector4 p = corners[size_t(a)], q = corners[size_t(a | bit)];
            const bool pIn = p.w > kNear, qIn = q.w > kNear;
            if (pIn) out[size_t(n++)] = p;
            if (qIn) out[size_t(n++)] = q;
            if (pIn != qIn) out[size_t(n++)] = p + (q - p) * ((kNear - p.w) / (q.w - p.w));
            if (n > 21) return n;
        }
    return n;
}
// The faces of a projector's box that look away from the eye (given in the projector's clip space,
// w = 0 for an eye at infinity, as seen by an orthographic camera), as clip-space triangles of the
// view: they cover exactly the pixels whose line of sight passes through the box, each once, and
// still do with the eye inside the box. With `facingEye`, the faces the eye sees from outside
// instead: the same pixels, for an eye outside the box.
int BoxFaces(const Bounds3& box, const Vector4& eye, const Matrix4& projectorToClip, bool facingEye,
             std::array<Vector4, 36>& out) {
    int n = 0;
    for (int axis = 0; axis < 3; ++axis)
        for (int high = 0; high < 2; ++high) {
            const float plane = high ? box.hi[axis] : box.lo[axis];
            const float side = eye[axis] - plane * eye.w;
            const bool seenFromOutside = high ? side >= 0 : side <= 0;
            if (seenFromOutside != facingEye) continue;
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            std::array<Vector4, 4> quad;
            for (int i = 0; i < 4; ++i) {
                Vector3 c;
                c[axis] = plane;
                c[u] = (i == 1 || i == 2) ? box.hi[u] : box.lo[u];
                c[v] = i >= 2 ? box.hi[v] : box.lo[v];
                quad[size_t(i)] = projectorToClip * Vector4(c, 1);
            }
            for (int i : {0, 1, 2, 0, 2, 3}) out[size_t(n++)] = quad[size_t(i)];
        }
    return n;
}

// Whether a decal can be drawn from the faces that look at the eye, with the depth test dropping
// every pixel whose ground lies in front of the box: most of a shadow's column is underground,
// hidden behind the ground it falls on. Only for a perspective eye outside the box, and a box
// wholly between the near and the far plane (a face cut by either would leave pixels uncovered).
bool CanTestDepth(const Bounds3& box, const Vector4& eye, const Matrix4& projectorToClip) {
    if (eye.w == 0) return false;
    bool inside = true;
    for (int axis = 0; axis < 3; ++axis)
        if (eye[axis] < box.lo[axis] * eye.w || eye[axis] > box.hi[axis] * eye.w) inside = false;
    if (inside) return false;
    for (int i = 0; i < 8; ++i) {
        const Vector4 c = projectorToClip * Vector4(i & 1 ? box.hi.x : box.lo.x, i & 2 ? box.hi.y : box.lo.y,
                                                    i & 4 ? box.hi.z : box.lo.z, 1);
        if (c.z < -c.w || c.z > c.w) return false;
    }
    return true;
}
}  // namespace

RenderSystem::Impl::Silhouette& RenderSystem::Impl::PlannedSilhouette(const ShadowProjector* sp) {
    Silhouette& s = silhouetteTiles[sp];
    if (s.frame != silhouetteFrame) {
        const int side = s.side;
        s = Silhouette{};
        s.frame = silhouetteFrame;
        s.side = side;
    }
    return s;
}

const RenderSystem::Impl::Silhouette* RenderSystem::Impl::FindSilhouette(const ShadowProjector* sp) const {
    auto it = silhouetteTiles.find(sp);
    return it != silhouetteTiles.end() && it->second.frame == silhouetteFrame ? &it->second : nullptr;
}

void RenderSystem::Impl::PlanSilhouettes() {
    ++silhouetteFrame;  // last frame's tiles now stand for none, without freeing their entries
    // ...but the entries of projectors long gone are dropped once they outnumber the live ones.
    if (silhouetteTiles.size() > 2 * ShadowProjector::all().size() + 16)
        std::erase_if(silhouetteTiles,
                      [&](const auto& entry) { return entry.second.frame + 1 < silhouetteFrame; });
    shadowCasters.clear();
    for (SilhouetteJob& j : silhouetteJobs) spareRendererLists.push_back(std::move(j.renderers));
    silhouetteJobs.clear();
    if (!shaders.Screen("silhouette")->id) return;
    ScreenViews(screenW, screenH, screenViews);
    CameraEyes(screenW, screenH, cameraEyes);
    for (ShadowProjector* sp : ShadowProjector::all()) {
        if (!sp->gameObject()->activeInHierarchy() || !sp->target.get()) continue;
        if (!SeenByAny(screenViews, ProjectorViewProj(*sp))) {
            PlannedSilhouette(sp).unseen = true;
            continue;
        }
        const int askedW = std::clamp(sp->textureWidth, 8, 512),
                  askedH = std::clamp(sp->textureHeight, 8, 512);
        Silhouette& planned = PlannedSilhouette(sp);
        planned.side = SilhouetteSide(cameraEyes, *sp, askedW, planned.side);
        SilhouetteJob job{sp, planned.side, std::max(8, askedH * planned.side / askedW), {}};
        if (!spareRendererLists.empty()) {
            job.renderers = std::move(spareRendererLists.back());
            spareRendererLists.pop_back();
        }
        sp->target.get()->gameObject()->GetComponentsInChildren(job.renderers);
        for (MeshRenderer* r : job.renderers) {
            shadowCasters.push_back(r);
            // A batch holding a caster is drawn after the shadows, like the caster itself.
            if (PartBatch* b = r->batchedBy; b && b->shadowMesh()) b->caster = true;
        }
        silhouetteJobs.push_back(std::move(job));
    }
    std::sort(shadowCasters.begin(), shadowCasters.end());
    silhouettesPending = !silhouetteJobs.empty();
}

void RenderSystem::Impl::DrawSilhouettes(RenderTarget& target, int vx, int vy, int vw, int vh) {
    silhouettesPending = false;
    ScreenProgram* p = shaders.Screen("silhouette");
    if (!p->id || silhouetteJobs.empty()) return;
    const std::vector<SilhouetteJob>& jobs = silhouetteJobs;
    // Shelf packing with a pixel of clear border round each tile, shrunk until it fits.
    const int atlasW = 1024, maxH = 2048;
    std::vector<Vector4>& tiles = silhouetteRects;
    int shelfH = 0;
    for (float shrink = 1;; shrink *= 0.5f) {
        tiles.clear();
        int x = 0, y = 0;
        shelfH = 0;
        for (const SilhouetteJob& j : jobs) {
            int w = std::max(8, int(float(j.w) * shrink)) + 2, h = std::max(8, int(float(j.h) * shrink)) + 2;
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
    shadowAtlas.Ensure(atlasW, atlasH, false, true, true);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowAtlas.fbo);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, atlasW, atlasH);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(p->id);
    boundProgram = p->id;
    glFrontFace(GL_CW);  // the atlas is drawn the right way up
    glDisable(GL_DEPTH_TEST);
    int viewProjLoc = p->Uniform("uViewProj"), modelLoc = p->Uniform("uModel");
    for (size_t i = 0; i < jobs.size(); ++i) {
        ShadowProjector* sp = jobs[i].projector;
        Vector4 t = tiles[i];
        glViewport(int(t.x), int(t.y), int(t.z), int(t.w));
        Silhouette& silhouette = PlannedSilhouette(sp);
        silhouette.tile =
            Vector4(t.x / float(atlasW), t.y / float(atlasH), t.z / float(atlasW), t.w / float(atlasH));
        stats.shadowTexels += int(t.z * t.w);
        Matrix4 vp = ProjectorViewProj(*sp);
        if (boundProgram != p->id) {
            glUseProgram(p->id);
            boundProgram = p->id;
        }
        glUniformMatrix4fv(viewProjLoc, 1, GL_FALSE, glm::value_ptr(vp));
        Bounds3 caster;
        for (MeshRenderer* r : jobs[i].renderers) {
            if (!r->castShadows || !r->enabled() || r->batchedBy) continue;
            MeshFilter* f = r->GetComponent<MeshFilter>();
            if (!f || !f->mesh) continue;
            const GpuMesh* g = gpu->Mesh(*f->mesh);
            if (!g) continue;
            const Matrix4& model = r->transform()->localToWorldMatrix();
            AddBounds(vp * model, g->bounds, caster);
            SetCull(!CastsFromBothSides(*r));
            glUniformMatrix4fv(modelLoc, 1, GL_FALSE, glm::value_ptr(model));
            glBindVertexArray(g->vao);
            boundVao = g->vao;
            for (auto [first, count] : g->submeshes) {
                glDrawElements(GL_TRIANGLES, GLsizei(count), GL_UNSIGNED_INT, (void*)(uintptr_t(first) * 4));
                stats.triangles += int(count / 3);
            }
            stats.drawCalls++;
        }
        BatchSilhouettes(jobs[i].renderers, vp, caster);
        if (caster.lo.x <= caster.hi.x) silhouette.receiver = ReceiverBox(caster);
    }
    glFrontFace(flipY ? GL_CCW : GL_CW);
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glViewport(vx, vy, vw, vh);
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);
    glEnable(GL_DEPTH_TEST);
    ResetState();
}

void RenderSystem::Impl::BatchSilhouettes(const std::vector<MeshRenderer*>& renderers, const Matrix4& vp,
                                          Bounds3& caster) {
    ScreenProgram* p = nullptr;
    std::vector<const PartBatch*>& drawn = silhouetteBatches;
    drawn.clear();
    for (MeshRenderer* r : renderers) {
        PartBatch* b = r->batchedBy;
        if (!b || !b->shadowMesh() || std::find(drawn.begin(), drawn.end(), b) != drawn.end()) continue;
        drawn.push_back(b);
        // Never finer than the shadow's own form, nor than the view that casts it draws the batch.
        const int level =
            viewCamera ? b->LevelFor(viewCamera, cameraStamp, cameraPos, std::abs(proj[1][1])) : 1;
        const GpuMesh* g = gpu->Mesh(*b->MeshOfLevel(std::max(1, level)));
        if (!g) continue;
        if (!p) {
            p = shaders.Screen("silhouetteParts");
            if (!p->id) return;
            glUseProgram(p->id);
            boundProgram = p->id;
            glUniformMatrix4fv(p->Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(vp));
        }
        const std::vector<Matrix4>& parts = b->shadowMatrices();
        for (size_t i = 0; i < parts.size(); ++i)
            if (parts[i][3][3] != 0)
                AddBounds(vp * b->parts()[i].renderer->transform()->localToWorldMatrix(),
                          b->parts()[i].bounds, caster);
        SetCull(!CastsFromBothSides(*b));
        glUniformMatrix4fv(p->Uniform("uParts"), GLsizei(parts.size()), GL_FALSE, glm::value_ptr(parts[0]));
        glBindVertexArray(g->vao);
        boundVao = g->vao;
        uint32_t count = 0;
        for (auto [first, n] : g->submeshes) count += n;
        glDrawElements(GL_TRIANGLES, GLsizei(count), GL_UNSIGNED_INT, nullptr);
        stats.drawCalls++;
        stats.triangles += int(count / 3);
    }
}

bool RenderSystem::Impl::DecalRect(const Matrix4& projectorToClip, const Bounds3& box, int vx, int vy, int vw,
                                   int vh, int rect[4]) {
    std::array<Vector4, 8> corners;
    for (int i = 0; i < 8; ++i) {
        const Vector3 c(i & 1 ? box.hi.x : box.lo.x, i & 2 ? box.hi.y : box.lo.y,
                        i & 4 ? box.hi.z : box.lo.z);
        corners[size_t(i)] = projectorToClip * Vector4(c, 1);
    }
    std::array<Vector4, 24> points;
    const int n = VisibleEdgePoints(corners, points);
    if (n == 0) return false;  // wholly behind the camera
    Vector2 lo(1e9f), hi(-1e9f);
    for (int i = 0; i < n; ++i) {
        const Vector2 ndc = Vector2(points[size_t(i)]) / points[size_t(i)].w;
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

void RenderSystem::Impl::DrawShadows(RenderTarget& target, int vx, int vy, int vw, int vh) {
    if (ShadowProjector::all().empty() || !target.depth) return;
    ScreenProgram* p = shaders.Screen("shadowDecal");
    if (!p->id) return;
    // The decals read the target's depth. Where GL defines it, they also test it (nothing writes
    // it, and each pixel fetches only its own depth); elsewhere they draw into the colour alone.
    // Software GL ends a scene (and wakes its threads) when the depth is first read, and at every
    // change of framebuffer: only once a decal is drawn.
    bool begun = false;
    auto begin = [&] {
        begun = true;
        if (!shadowDepthTest) glBindFramebuffer(GL_FRAMEBUFFER, target.colorOnlyFbo);
        glUseProgram(p->id);
        boundProgram = p->id;
        boundMaterial = nullptr;
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        SetCull(false);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, target.depth);
        glActiveTexture(GL_TEXTURE0);
        glUniform1i(p->Uniform("uDepth"), 1);
        glUniform1i(p->Uniform("uShadowTex"), 0);
        glUniform4f(p->Uniform("uViewport"), float(vx), float(vy), float(vw), float(vh));
        glBindVertexArray(emptyVao);
        boundVao = emptyVao;
        if (shadowDepthTest) {  // the casters are drawn, and marked
            glEnable(GL_STENCIL_TEST);
            glStencilFunc(GL_EQUAL, 0, 0xff);
            glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        }
    };
    const Matrix4 clipToWorld = glm::inverse(viewProj);
    // An orthographic view (its projection keeps w) sees from infinitely far back along its axis.
    const bool orthographic = proj[3][3] != 0;
    const Vector4 eye = orthographic ? Vector4(-cameraForward, 0) : Vector4(cameraPos, 1);
    const int facesLoc = p->Uniform("uFaces"), depthTestLoc = p->Uniform("uDepthTest");
    std::array<Vector4, 36> faces;
    for (ShadowProjector* sp : ShadowProjector::all()) {
        const GameObject* go = sp->gameObject();
        if (!go->activeInHierarchy() || !((cullingMask >> (go->layer & 31)) & 1u)) continue;
        if (silhouettesPending) DrawSilhouettes(target, vx, vy, vw, vh);  // this view casts first
        const Silhouette* planned = FindSilhouette(sp);
        if (planned && planned->unseen) continue;
        bool blob = !planned || !sp->target.get();
        const Silhouette whole;
        const Silhouette& silhouette = blob ? whole : *planned;
        const Matrix4 projector = ProjectorViewProj(*sp);
        const Matrix4 projectorToClip = viewProj * glm::inverse(projector);
        int rect[4];
        if (!DecalRect(projectorToClip, silhouette.receiver, vx, vy, vw, vh, rect)) continue;
        const Vector4 eyeInProjector = projector * eye;
        const bool depthTest =
            shadowDepthTest && CanTestDepth(silhouette.receiver, eyeInProjector, projectorToClip);
        const int vertices = BoxFaces(silhouette.receiver, eyeInProjector, projectorToClip, depthTest, faces);
        if (vertices == 0) continue;
        if (!begun) begin();
        if (depthTest)
            glEnable(GL_DEPTH_TEST);
        else
            glDisable(GL_DEPTH_TEST);
        glUniform1f(depthTestLoc, depthTest ? 1.0f : 0.0f);
        glScissor(rect[0], rect[1], rect[2], rect[3]);
        glUniform4fv(facesLoc, vertices, glm::value_ptr(faces[0]));
        glBindTexture(GL_TEXTURE_2D, blob ? gpu->white() : shadowAtlas.color);
        glUniform4fv(p->Uniform("uTile"), 1, glm::value_ptr(silhouette.tile));
        glUniform1f(p->Uniform("uBlob"), blob ? 1.0f : 0.0f);
        glUniform1f(p->Uniform("uOpacity"), Mathf::Clamp01(sp->opacity));
        // One matrix from the view's clip space to the projector's, so each pixel pays one product.
        const Matrix4 clipToProjector = projector * clipToWorld;
        glUniformMatrix4fv(p->Uniform("uClipToProjector"), 1, GL_FALSE, glm::value_ptr(clipToProjector));
        glDrawArrays(GL_TRIANGLES, 0, vertices);
        stats.drawCalls++;
    }
    if (!begun) return;
    glDisable(GL_STENCIL_TEST);
    glScissor(vx, vy, vw, vh);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    if (!shadowDepthTest) glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
}
