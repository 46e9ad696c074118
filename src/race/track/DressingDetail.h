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
/// (How far out the small things show is each camera's choice: their level-of-detail groups.)
class DressingDetail : public Component {
public:
    std::vector<Ref<GameObject>> tiers;

    void Update() override;

    static constexpr auto fields() { return std::tuple{field("tiers", &DressingDetail::tiers)}; }

private:
    void ShowTiers(int level);
    int shownLevel_ = -1;
};
