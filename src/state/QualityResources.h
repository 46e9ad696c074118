#pragma once
// Loading of the materials and textures that quality levels re-shade, by resource name.
#include <memory>
#include <string>

#include "platform/render/Material.h"
#include "platform/render/Texture.h"

namespace QualityResources {
/// The shared material "materials/<name>.json"; null when there is none.
std::shared_ptr<Material> LoadMaterial(const std::string& name);
/// The texture at `name`, or at `name` + ".png" (catalogue names carry no extension); null when
/// neither exists.
std::shared_ptr<Texture> LoadTexture(const std::string& name);
}  // namespace QualityResources
