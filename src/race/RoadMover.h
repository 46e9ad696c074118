#pragma once
#include <tuple>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Transform.h"
#include "platform/TypeRegistry.h"

/// A piece of road or scenery that leapfrogs ahead: when `target` comes within 5 m of `point`,
/// the piece jumps to 93 m beyond the target along world z.
class RoadMover : public Component {
public:
    Ref<Transform> point;   // the piece's own marker
    Ref<Transform> target;  // what it stays ahead of

    static constexpr float kReach = 5;   // metres
    static constexpr float kAhead = 93;  // metres

    void Update() override;

    static constexpr auto fields() {
        return std::tuple{field("point", &RoadMover::point), field("target", &RoadMover::target)};
    }
};
