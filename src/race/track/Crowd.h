#pragma once
#include <tuple>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Transform.h"
#include "platform/TypeRegistry.h"

/// Spectators in the stands bob on their feet: each group rises a few centimetres at its own
/// pace, so neighbours move apart.
class Crowd : public Component {
public:
    std::vector<Ref<Transform>> groups;
    float height = 0.07f;  // metres a group rises
    float rate = 5;        // radians per second of the first group's bob

    void Update() override;

    static constexpr auto fields() {
        return std::tuple{field("groups", &Crowd::groups), field("height", &Crowd::height),
                          field("rate", &Crowd::rate)};
    }
};
