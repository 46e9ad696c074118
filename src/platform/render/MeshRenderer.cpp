#include "platform/render/MeshRenderer.h"

#include "platform/TypeRegistry.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Primitives.h"

namespace {
const bool registered =
    RegisterComponent<MeshRenderer>("MeshRenderer") && RegisterComponent<MeshFilter>("MeshFilter");
}

void MeshRenderer::SetMaterial(const std::string& name) {
    if (materials.empty()) materials.resize(1);
    materials[0] = Asset<Material>(name);
}

void MeshFilter::Awake() {
    if (!mesh && !meshName.empty()) mesh = Primitives::Get(meshName);
}
