#include "race/track/DressingDetail.h"

#include <limits>

#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/RenderSettings.h"

namespace {
const bool registered = RegisterComponent<DressingDetail>("DressingDetail");

Vector3 CentreOf(GameObject* go) {
    auto* filter = go ? go->GetComponent<MeshFilter>() : nullptr;
    if (!filter || !filter->mesh) return Vector3(std::numeric_limits<float>::max());
    return go->transform()->TransformPoint(filter->mesh->bounds().center());
}
}  // namespace

void DressingDetail::Update() {
    const int level = QualitySettings::GetQualityLevel();
    if (level != shownLevel_) ShowTiers(level);
    if (const Camera* eye = Camera::main()) ShowNear(eye->transform()->position());
}

void DressingDetail::ShowTiers(int level) {
    shownLevel_ = level;
    for (size_t i = 0; i < tiers.size(); ++i)
        if (GameObject* tier = tiers[i].get()) tier->SetActive(level >= int(i));
}

void DressingDetail::ShowNear(const Vector3& eye) {
    if (nearCentres_.size() != nearOnly.size()) {
        nearCentres_.clear();
        for (auto& go : nearOnly) nearCentres_.push_back(CentreOf(go.get()));
    }
    // Measured to the middle of each mesh's stretch of ground.
    const float reach2 = nearDistance * nearDistance;
    for (size_t i = 0; i < nearOnly.size(); ++i)
        if (GameObject* go = nearOnly[i].get()) {
            const bool near = Vec3::SqrMagnitude(nearCentres_[i] - eye) < reach2;
            if (go->activeSelf() != near) go->SetActive(near);
        }
}
