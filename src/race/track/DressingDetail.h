#pragma once
#include <tuple>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Mathf.h"
#include "platform/Object.h"
#include "platform/TypeRegistry.h"

/// Shows the trackside dressing by the engine's quality level: `tiers[i]` is shown from level
/// `i` up, so the lowest level keeps only what riders can hit and the middle levels add the crowd.
/// The small things in `nearOnly` (crowd, bushes, pebbles: a few pixels further out) show only
/// within `nearDistance` metres of the main camera.
class DressingDetail : public Component {
public:
    std::vector<Ref<GameObject>> tiers;
    std::vector<Ref<GameObject>> nearOnly;
    float nearDistance = 200;

    void Update() override;

    static constexpr auto fields() {
        return std::tuple{field("tiers", &DressingDetail::tiers), field("nearOnly", &DressingDetail::nearOnly),
                          field("nearDistance", &DressingDetail::nearDistance)};
    }

private:
    void ShowTiers(int level);
    void ShowNear(const Vector3& eye);
    int shownLevel_ = -1;
    std::vector<Vector3> nearCentres_;  // of `nearOnly`'s meshes, found once
};
