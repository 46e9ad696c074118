#pragma once
#include <tuple>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/TypeRegistry.h"

class MeshRenderer;

/// The rider's skeleton as a list of bones: on the rider model on the bike (posed by the rig) and
/// on the ragdoll template (physics bodies), listing the same bones in the same order.
class MotocrossRagdoll : public Component {
public:
    std::vector<Ref<Transform>> bones;
    Ref<Transform> spine;                      // what the camera follows after a crash
    std::vector<Ref<MeshRenderer>> renderers;  // the meshes that wear the rider's equipment

    /// Wears the materials of the given renderers, index by index.
    void SetMaterial(const std::vector<Ref<MeshRenderer>>& mats);
    /// Puts every bone at the pose of the bone at the same index of `from`; extra bones keep
    /// their own pose.
    void CopyPose(const MotocrossRagdoll& from);

    void Awake() override;

    static constexpr auto fields() {
        return std::tuple{field("bones", &MotocrossRagdoll::bones), field("spine", &MotocrossRagdoll::spine),
                          field("renderers", &MotocrossRagdoll::renderers)};
    }

private:
    void FillRenderersWhenEmpty();
};
