// Skid marks: laid over the ground after the opaque pass, without writing depth.
#include "platform/GameObject.h"
#include "platform/render/Skidmarks.h"
#include "platform/render/detail/RenderSystemImpl.h"

void RenderSystem::Impl::DrawSkidmarks() {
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
