// Part batches: each placed once a frame and drawn with one item per material.
#include <epoxy/gl.h>

#include <glm/gtc/type_ptr.hpp>

#include "platform/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PartBatch.h"
#include "platform/render/detail/RenderSystemImpl.h"

// Must run before the cameras collect, as CollectBatches looks only at this list. The caster flag
// is cleared here so that a mark from an earlier frame does not linger.
void RenderSystem::Impl::PrepareBatches() {
    batches.clear();
    for (PartBatch* b : PartBatch::all()) {
        b->caster = false;
        if (b->gameObject()->activeInHierarchy() && b->Prepare()) batches.push_back(b);
    }
}

// Adds to the lists that Collect has just emptied, and has to run before Collect sorts them.
void RenderSystem::Impl::CollectBatches(const Camera& cam, uint32_t mask, const std::array<Plane, 6>& planes,
                                        float focal) {
    maskedUsed = 0;
    for (PartBatch* b : batches) {
        const uint32_t shown = b->layerBits() & mask;
        if (!shown) continue;
        if (!BoxInView(planes, b->worldBounds())) {
            stats.culled++;
            continue;
        }
        const GpuMesh* g = gpu->Mesh(*b->MeshOfLevel(b->LevelFor(&cam, cameraStamp, cameraPos, focal)));
        if (!g) continue;
        const std::vector<Matrix4>* parts = &b->matrices();
        // With layer bits 110 and a camera mask of 010, only some parts show and a filtered copy
        // is needed; with mask 111 the batch's own matrices serve.
        if (shown != b->layerBits()) {
            if (maskedUsed == maskedParts.size()) maskedParts.emplace_back();
            // Draw items point into this storage, so an entry must stay unchanged until the camera
            // has been drawn. The next camera starts again at the first entry and reuses the
            // memory.
            std::vector<Matrix4>& masked = maskedParts[maskedUsed++];
            b->MaskedMatrices(mask, masked);
            parts = &masked;
        }
        const float dist = Vec3::Distance(b->transform()->position(), cameraPos);
        const auto& groups = b->groups();
        // Group i is drawn with sub-mesh i, so the loop ends with the shorter list.
        for (size_t i = 0; i < groups.size() && i < g->submeshes.size(); ++i) {
            const Material* m = groups[i].material ? groups[i].material.get() : &defaultMaterial;
            ShaderProgram* p = ProgramFor(*m, true);
            if (!p->id || g->submeshes[i].second == 0) continue;
            // The parts' matrices carry the placement, hence the identity as model.
            DrawItem it{
                p, m, g, int(i), &identity[0], Color::white(), dist, parts->data(), int(parts->size())};
            if (p->blended || m->renderQueue >= 3000)
                transparent.push_back(it);
            else if (b->caster || !b->receivesShadows())
                casters.push_back(it);
            else
                opaque.push_back(it);
        }
    }
}
