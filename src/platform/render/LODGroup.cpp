/*
 * Picks the detail level each camera draws from the object's height on that camera's image. Link
 * points the renderers under each level at this group and measures the first level. Shows turns
 * that size and the eye distance into a height, and LevelChoices keeps the resulting level per
 * camera for the rest of the pass. Link appends to the list that Unlink empties, so Refresh
 * unlinks first.
 */
#include "platform/render/LODGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"

namespace {
const bool registered = RegisterComponent<LODGroup>("LODGroup");

/// The first level whose threshold (scaled by `k`) the height reaches; `thresholds.size()` when none.
int FirstReached(std::span<const float> thresholds, float height, float k) {
    for (size_t i = 0; i < thresholds.size(); ++i)
        if (height >= thresholds[i] * k) return int(i);
    return int(thresholds.size());
}
}  // namespace

// With thresholds 0.5 and 0.2, hysteresis 0.1 and previous level 0, a height of 0.46 gives plain 1
// but still reaches 0.5 * 0.9 = 0.45, so level 0 stays. From level 1, a height of 0.53 falls short
// of 0.55, so level 1 stays. The max and min keep the scaled search from crossing the previous
// level the wrong way.
int LODGroup::ChooseLevel(std::span<const float> thresholds, float screenHeight, int previous,
                          float hysteresis) {
    const int plain = FirstReached(thresholds, screenHeight, 1);
    const int count = int(thresholds.size());
    if (previous < 0 || previous > count || plain == previous) return plain;
    // Held below 1 so that 1 - margin stays positive and a shrinking object can still drop a
    // level.
    const float margin = std::clamp(hysteresis, 0.0f, 0.9f);
    // Coarser only once well below the threshold, finer only once well above it.
    if (plain > previous) return std::max(previous, FirstReached(thresholds, screenHeight, 1 - margin));
    return std::min(previous, FirstReached(thresholds, screenHeight, 1 + margin));
}

int LevelChoices::Choose(std::span<const float> thresholds, float screenHeight, int previous,
                         float hysteresis) {
    return LODGroup::ChooseLevel(thresholds, screenHeight, previous, hysteresis);
}

LevelChoices::Choice& LevelChoices::ChoiceFor(const Camera* camera) {
    for (Choice& c : choices_)
        if (c.camera == camera) return c;
    return choices_.emplace_back(Choice{camera});
}

float LODGroup::HeightOnScreen(float size, float distance, float focal, bool orthographic) {
    if (orthographic) return size * focal * 0.5f;
    // A 2 m object 10 m away with focal 1 gives 2 / 20 = 0.1; at almost no distance infinity
    // avoids the division and selects the finest level.
    return distance > 1e-4f ? size * focal / (2 * distance) : Mathf::Infinity;
}

float LODGroup::ScreenHeight(const Vector3& eye, float focal, bool orthographic) const {
    if (orthographic) return HeightOnScreen(size_, 0, focal, true);
    return HeightOnScreen(size_, Vec3::Distance(transform()->TransformPoint(localCentre_), eye), focal,
                          false);
}

bool LODGroup::Shows(int level, const Camera* camera, uint64_t pass, const Vector3& eye, float focal) {
    const int chosen = choices_.For(camera, pass, screenHeights, hysteresis, [&] {
        // A bias of 2 makes the object count as twice as tall, so finer levels last to greater
        // distances.
        return ScreenHeight(eye, focal, camera && camera->orthographic) * QualitySettings::lodBias;
    });
    return level == chosen;
}

void LODGroup::OnEnable() { Link(); }

void LODGroup::OnDisable() { Unlink(); }

void LODGroup::Refresh() {
    Unlink();
    if (enabled() && gameObject()->activeInHierarchy()) Link();
}

void LODGroup::Link() {
    Bounds box;
    bool any = false;
    for (size_t i = 0; i < levels.size(); ++i) {
        GameObject* go = levels[i].get();
        if (!go) continue;
        for (MeshRenderer* r : go->GetComponentsInChildren<MeshRenderer>(true)) {
            r->lodGroup = this;
            r->lodLevel = int(i);
            linked_.emplace_back(r);
            const MeshFilter* f = r->GetComponent<MeshFilter>();
            // A mesh the renderer holds alone keeps its bounds.
            if (i != 0 || !f || !f->mesh || (f->mesh->vertices.empty() && !f->mesh->listsReleased())) continue;
            // The first level's bounds, in this object's space.
            const Bounds b = f->mesh->bounds();
            // Takes all eight corners, since a rotated renderer can put any of them outermost.
            for (int corner = 0; corner < 8; ++corner) {
                const Vector3 local((corner & 1) ? b.max.x : b.min.x, (corner & 2) ? b.max.y : b.min.y,
                                    (corner & 4) ? b.max.z : b.min.z);
                const Vector3 p = transform()->InverseTransformPoint(r->transform()->TransformPoint(local));
                if (!any) box.min = box.max = p;
                box.Encapsulate(p);
                any = true;
            }
        }
    }
    localCentre_ = box.center();
    // The box is in local units, so the scale brings it to world size; abs covers mirrored scales.
    const Vector3 extent = box.size() * transform()->lossyScale();
    size_ = size > 0 ? size : std::max({std::abs(extent.x), std::abs(extent.y), std::abs(extent.z)});
    choices_.Clear();
}

void LODGroup::Unlink() {
    // A renderer that another group has linked since then keeps that group's pointer.
    for (const Ref<MeshRenderer>& r : linked_)
        if (MeshRenderer* renderer = r.get(); renderer && renderer->lodGroup == this)
            renderer->lodGroup = nullptr;
    linked_.clear();
}
