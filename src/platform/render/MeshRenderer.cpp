#include "platform/render/MeshRenderer.h"

#include <algorithm>

#include "platform/TypeRegistry.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Primitives.h"

namespace {
const bool registered =
    RegisterComponent<MeshRenderer>("MeshRenderer") && RegisterComponent<MeshFilter>("MeshFilter");
}

namespace {
std::vector<MeshRenderer*>& Enabled() {
    static std::vector<MeshRenderer*> list;
    return list;
}
}  // namespace

void MeshRenderer::OnEnable() { Enabled().push_back(this); }

void MeshRenderer::OnDisable() {
    auto& l = Enabled();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

const std::vector<MeshRenderer*>& MeshRenderer::all() { return Enabled(); }

void MeshRenderer::SetMaterial(const std::string& name) {
    if (materials.empty()) materials.resize(1);
    materials[0] = Asset<Material>(name);
}

void MeshFilter::Awake() {
    if (!mesh && !meshName.empty()) mesh = Primitives::Get(meshName);
}
