// One camera: clear, collect and sort its renderers, then the opaque, shadow and transparent passes.
#include <epoxy/gl.h>

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/LODGroup.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/detail/RenderSystemImpl.h"

namespace {
using Plane = RenderSystem::Impl::Plane;

bool Visible(const std::array<Plane, 6>& planes, const Bounds& local, const Matrix4& model) {
    Vector3 c = Vector3(model * Vector4(local.center(), 1));
    Vector3 e = local.size() * 0.5f;
    glm::mat3 a(model);
    Vector3 we = glm::abs(a[0]) * e.x + glm::abs(a[1]) * e.y + glm::abs(a[2]) * e.z;
    return RenderSystem::Impl::BoxInView(planes, c, we);
}

// Shaders by the order their surfaces are best drawn in: objects, then the road lying on the
// ground, trees, and the ground last, so the ground's pixels under the others fail the depth test
// before they are shaded.
int OcclusionRank(ShaderRole role) {
    switch (role) {
        case ShaderRole::Road:
            return 1;
        case ShaderRole::Tree:
            return 2;
        case ShaderRole::Grass:
            return 3;
        default:
            return 0;
    }
}
}  // namespace

std::array<RenderSystem::Impl::Plane, 6> RenderSystem::Impl::FrustumOf(const Matrix4& m) {
    Matrix4 t = glm::transpose(m);
    Vector4 rows[6] = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    std::array<Plane, 6> out;
    for (int i = 0; i < 6; ++i) {
        float len = glm::length(Vector3(rows[i]));
        out[i] = {Vector3(rows[i]) / len, rows[i].w / len};
    }
    return out;
}

bool RenderSystem::Impl::BoxInView(const std::array<Plane, 6>& planes, const Vector3& c, const Vector3& e) {
    for (const Plane& p : planes)
        if (Vec3::Dot(p.n, c) + p.d + Vec3::Dot(glm::abs(p.n), e) < 0) return false;
    return true;
}

void RenderSystem::Impl::SetupCamera(const Camera& cam, int vw, int vh) {
    view = cam.ViewMatrix();
    proj = cam.ProjectionMatrix(vh > 0 ? float(vw) / float(vh) : 1.0f);
    if (flipY) proj = glm::scale(Matrix4(1), Vector3(1, -1, 1)) * proj;
    viewProj = proj * view;
    cameraPos = cam.transform()->position();
    cullingMask = uint32_t(cam.cullingMask);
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

void RenderSystem::Impl::DrawCasters(bool markStencil) {
    ResetState();
    if (markStencil) {
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_ALWAYS, 1, 0xff);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    }
    for (const DrawItem& it : casters) Draw(it);
    glDisable(GL_STENCIL_TEST);
}

// The stencil holds only the casters' marks, which belong to one camera's pass.
void RenderSystem::Impl::Clear(const Camera& cam) {
    switch (cam.clearFlags) {
        case CameraClearFlags::Skybox: {
            Color h = RenderSettings::skyHorizonColor;
            glClearColor(h.r, h.g, h.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            break;
        }
        case CameraClearFlags::SolidColor: {
            Color b = cam.backgroundColor;
            glClearColor(b.r, b.g, b.b, b.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            break;
        }
        case CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            glClear(GL_STENCIL_BUFFER_BIT);
            break;
    }
}

void RenderSystem::Impl::Collect(const Camera& cam, const std::array<Plane, 6>& planes) {
    opaque.clear();
    casters.clear();
    transparent.clear();
    uint32_t mask = uint32_t(cam.cullingMask);
    const float focal = std::abs(proj[1][1]);  // for the level of detail groups
    // Neighbouring renderers mostly wear the same material: its program is looked up once.
    const Material* lastMaterial = nullptr;
    ShaderProgram* lastProgram = nullptr;
    for (MeshRenderer* r : MeshRenderer::all()) {
        if (r->batchedBy) continue;  // drawn with its batch
        GameObject* go = r->gameObject();
        if (!go->activeInHierarchy() || !((mask >> (go->layer & 31)) & 1u)) continue;
        if (r->lodGroup && !r->lodGroup->Shows(r->lodLevel, &cam, cameraStamp, cameraPos, focal)) continue;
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
            if (m != lastMaterial) {
                lastMaterial = m;
                lastProgram = ProgramFor(*m);
            }
            ShaderProgram* p = lastProgram;
            if (!p->id || g->submeshes[i].second == 0) continue;
            DrawItem it{p, m, g, int(i), &model, r->tint, dist};
            if (p->blended || m->renderQueue >= 3000)
                transparent.push_back(it);
            else if (!r->receiveShadows || IsShadowCaster(r))
                casters.push_back(it);
            else
                opaque.push_back(it);
        }
    }
    CollectBatches(cam, mask, planes, focal);
    auto byState = [](const DrawItem& a, const DrawItem& b) {
        if (a.material->renderQueue != b.material->renderQueue)
            return a.material->renderQueue < b.material->renderQueue;
        if (const int ra = OcclusionRank(a.program->role), rb = OcclusionRank(b.program->role); ra != rb)
            return ra < rb;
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

void RenderSystem::Impl::RenderCamera(Camera& cam, RenderTarget& target, int vx, int vy, int vw, int vh) {
    if (vw <= 0 || vh <= 0) return;
    stats.cameras++;
    viewCamera = &cam;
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
    if (silhouettesPending && !cam.targetTexture) DrawSilhouettes(target, vx, vy, vw, vh);
    // Where the decals draw into the target itself, the casters go first, their pixels marked so
    // no decal falls on them: software GL bins them while it still rasterises the world, instead
    // of after the decals' depth read has made it wait for the world.
    if (shadowDepthTest) DrawCasters(true);
    DrawShadows(target, vx, vy, vw, vh);
    if (!shadowDepthTest) DrawCasters(false);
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
    viewCamera = nullptr;
}
