#pragma once
// Loading of the materials and textures that quality levels re-shade, by resource name.
#include <memory>
#include <string>

#include "platform/render/Material.h"
#include "platform/render/Texture.h"

namespace QualityResources {
/// The shared material "materials/<name>.json"; null when there is none.
std::shared_ptr<Material> LoadMaterial(const std::string& name);
/// The texture by content name ("Clothes/suit_blue_flame" or a full path); null when missing.
std::shared_ptr<Texture> LoadTexture(const std::string& name);
}  // namespace QualityResources
