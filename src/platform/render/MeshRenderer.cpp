/*
 * Lists the enabled renderers of each world and counts every enable and disable, so a batch
 * compares one number before it searches its hierarchy.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/Engine.h"
#include "platform/TypeRegistry.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Primitives.h"

namespace {
const bool registered =
    RegisterComponent<MeshRenderer>("MeshRenderer") && RegisterComponent<MeshFilter>("MeshFilter");
}

void MeshRenderer::OnEnable() {
    EnabledComponents::Enable(this);
    ++changes_;
}

void MeshRenderer::OnDisable() {
    EnabledComponents::Disable(this);
    ++changes_;
}

const std::vector<MeshRenderer*>& MeshRenderer::all() {
    return EnabledComponents::InCurrentWorld<MeshRenderer>();
}

void MeshRenderer::SetMaterial(const std::string& name) {
    if (materials.empty()) materials.resize(1);
    materials[0] = Asset<Material>(name);
}

void MeshFilter::Awake() {
    // A mesh set by code before this runs wins over the name.
    if (!mesh && !meshName.empty()) mesh = Primitives::Get(meshName);
}
