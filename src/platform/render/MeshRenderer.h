#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/Resources.h"
#include "platform/render/Material.h"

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

    static constexpr auto fields() {
        return std::tuple{
            field("materials", &MeshRenderer::materials), field("castShadows", &MeshRenderer::castShadows),
            field("receiveShadows", &MeshRenderer::receiveShadows), field("tint", &MeshRenderer::tint)};
    }
};
