/*
 * Pairs lists by index: materials go from the given renderers to this skeleton's, and poses from
 * another skeleton's bones to these. An index beyond the shorter list, or with an empty reference
 * on either side, is skipped.
 */
#include "bike/MotocrossRagdoll.h"

#include "platform/GameObject.h"
#include "platform/render/MeshRenderer.h"

namespace {
const bool registered = RegisterComponent<MotocrossRagdoll>("MotocrossRagdoll");
}

void MotocrossRagdoll::Awake() { FillRenderersWhenEmpty(); }

void MotocrossRagdoll::FillRenderersWhenEmpty() {
    if (!renderers.empty()) return;
    for (MeshRenderer* r : GetComponentsInChildren<MeshRenderer>(true)) renderers.push_back(r);
}

void MotocrossRagdoll::SetMaterial(const std::vector<Ref<MeshRenderer>>& mats) {
    // A call may come before Awake, when the list can still be empty and no mesh would be changed.
    FillRenderersWhenEmpty();
    for (size_t i = 0; i < mats.size() && i < renderers.size(); ++i)
        if (mats[i] && renderers[i]) renderers[i]->materials = mats[i]->materials;
}

void MotocrossRagdoll::CopyPose(const MotocrossRagdoll& from) {
    for (size_t i = 0; i < from.bones.size() && i < bones.size(); ++i) {
        const Transform* src = from.bones[i].get();
        Transform* dst = bones[i].get();
        if (!src || !dst) continue;
        // World poses: the ragdoll's bodies sit side by side, while the model's bones nest.
        dst->SetPositionAndRotation(src->position(), src->rotation());
    }
}
