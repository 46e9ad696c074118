#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/Resources.h"
#include "platform/render/Material.h"

class LODGroup;
class PartBatch;

/// Draws the object's MeshFilter with one material per sub-mesh.
class MeshRenderer : public Component {
public:
    std::vector<Asset<Material>> materials;
    bool castShadows = true;
    bool receiveShadows = true;
    /// Per-renderer tint applied over the material colour (tweens and flashing sprites use it).
    Color tint = Color::white();

    Material* material() const { return materials.empty() ? nullptr : materials[0].get(); }
    void SetMaterial(const std::string& name);
    void OnEnable() override;
    void OnDisable() override;
    /// Every enabled renderer on an active object (what the renderer draws).
    static const std::vector<MeshRenderer*>& all();
    /// Counts renderers enabled and disabled anywhere, so batches notice parts that come or go.
    static uint64_t changes() { return changes_; }
    /// The batch that draws this renderer as one of its parts; null when drawn on its own.
    PartBatch* batchedBy = nullptr;
    /// The level of detail group that picks when this renderer draws, and its level there.
    LODGroup* lodGroup = nullptr;
    int lodLevel = 0;

    static constexpr auto fields() {
        return std::tuple{
            field("materials", &MeshRenderer::materials), field("castShadows", &MeshRenderer::castShadows),
            field("receiveShadows", &MeshRenderer::receiveShadows), field("tint", &MeshRenderer::tint)};
    }

private:
    static inline uint64_t changes_ = 0;
};
