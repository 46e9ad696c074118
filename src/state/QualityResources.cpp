/*
 * Looks up materials and textures by name through Resources; an empty name gives null at once,
 * without a lookup.
 */
#include "state/QualityResources.h"

#include "platform/Resources.h"

namespace QualityResources {

std::shared_ptr<Material> LoadMaterial(const std::string& name) {
    if (name.empty()) return nullptr;
    return Resources::Load<Material>(name);
}

std::shared_ptr<Texture> LoadTexture(const std::string& name) {
    if (name.empty()) return nullptr;
    return Resources::Load<Texture>(name);
}

}  // namespace QualityResources
