#pragma once
#include <tuple>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Transform.h"

/// A scene's list of hand-placed route marks; kept for the track content, the route itself does not read it.
class MotocrossWaypointContainer : public Component {
public:
    std::vector<Ref<Transform>> ways;

    static constexpr auto fields() { return std::tuple{field("ways", &MotocrossWaypointContainer::ways)}; }
};
