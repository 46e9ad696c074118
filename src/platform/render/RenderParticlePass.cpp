// Particles: camera-facing quads rebuilt every frame, systems drawn back to front.
#include <algorithm>

#include "platform/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/detail/RenderSystemImpl.h"

namespace {
float HalfSize(const ParticleSystem& ps, const ParticleSystem::Particle& p) {
    const float life = Mathf::Clamp01(p.age / p.lifetime);
    return p.size * Mathf::LerpUnclamped(1.0f, ps.endSizeFactor, life) * 0.5f;
}

// The box round a system's live particles, each as large as it is drawn.
Bounds ParticleBounds(const ParticleSystem& ps) {
    Bounds box{Vector3(1e9f), Vector3(-1e9f)};
    for (const auto& p : ps.particles()) {
        const Vector3 half(std::abs(HalfSize(ps, p)));
        box.min = glm::min(box.min, p.position - half);
        box.max = glm::max(box.max, p.position + half);
    }
    return box;
}
}  // namespace

void RenderSystem::Impl::BuildParticles(const ParticleSystem& ps, Mesh& m) {
    m.Clear();
    auto& tris = m.triangles();
    for (const auto& p : ps.particles()) {
        float life = Mathf::Clamp01(p.age / p.lifetime);
        float size = HalfSize(ps, p);
        Color c = p.color;
        c.a *= (1.0f - life) * Mathf::Clamp01(life * 8.0f);  // fade in quickly, out slowly
        Vector3 r = cameraRight * size, u = cameraUp * size;
        uint32_t base = uint32_t(m.vertices.size());
        m.vertices.insert(m.vertices.end(),
                          {p.position - r - u, p.position - r + u, p.position + r + u, p.position + r - u});
        m.uv.insert(m.uv.end(), {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)});
        m.colors.insert(m.colors.end(), {c, c, c, c});
        tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    m.normals.assign(m.vertices.size(), -cameraForward);
    // Given, so the upload does not work them out again for every puff of every frame.
    m.tangents.assign(m.vertices.size(), Vector4(cameraRight, 1));
    m.MarkChanged();
}

void RenderSystem::Impl::DrawParticles() {
    for (auto it = particleMeshes.begin(); it != particleMeshes.end();) {
        auto& all = ParticleSystem::all();
        if (std::find(all.begin(), all.end(), it->first) == all.end())
            it = particleMeshes.erase(it);
        else
            ++it;
    }
    std::vector<std::pair<float, ParticleSystem*>>& order = particleOrder;
    order.clear();
    // Only the camera's layers, and only what it sees: every system drawn is rebuilt and sent again.
    const auto planes = FrustumOf(viewProj);
    for (ParticleSystem* ps : ParticleSystem::all()) {
        const GameObject* go = ps->gameObject();
        if (!go->activeInHierarchy() || ps->particleCount() == 0 || !((cullingMask >> (go->layer & 31)) & 1u))
            continue;
        if (!BoxInView(planes, ParticleBounds(*ps))) continue;
        order.push_back({Vec3::Distance(ps->transform()->position(), cameraPos), ps});
    }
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
