/*
 * Gives a rider private copies of the gear materials, textured as its look asks, and swaps them
 * into the renderers below it by material path. Start runs Dress, which builds the copies; Update
 * then keeps each copy's shader equal to that of its shared material.
 */
#include "rider/RiderOutfit.h"

#include <string>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "state/QualityResources.h"

namespace {
const bool registered = RegisterComponent<RiderOutfit>("RiderOutfit");
}

void RiderOutfit::Start() { Dress(); }

void RiderOutfit::Dress() {
    // Dress can run again: the old pairs go first, and renderers are matched by path, which the
    // swap leaves unchanged, so they take the new copies.
    own_.clear();
    std::vector<std::pair<std::string, std::shared_ptr<Material>>> byPath;
    for (const RiderQualty::Slot& slot : RiderQualty::Slots()) {
        const std::string path = look.MaterialPath(slot);
        auto shared = QualityResources::LoadMaterial(path);
        if (!shared) {
            Log("missing material " + path);
            continue;
        }
        auto copy = std::make_shared<Material>(*shared);
        const std::string textureName = slot.folder + look.*slot.texture;
        if (auto texture = QualityResources::LoadTexture(textureName))
            copy->SetTexture("_MainTex", texture, texture->path);
        else
            Log("missing texture " + textureName);
        own_.emplace_back(shared, copy);
        byPath.emplace_back(path, copy);
    }
    for (MeshRenderer* r : GetComponentsInChildren<MeshRenderer>(true))
        for (Asset<Material>& m : r->materials)
            for (const auto& [path, copy] : byPath)
                if (m.path == path) m.ptr = copy;  // the path stays: the part still wears that gear
}

void RiderOutfit::Update() {
    for (const auto& [shared, copy] : own_)
        if (copy->shader != shared->shader) copy->shader = shared->shader;
}
