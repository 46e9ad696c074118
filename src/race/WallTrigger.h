#pragma once
#include <string>
#include <tuple>

#include "platform/Component.h"
#include "platform/TypeRegistry.h"

class Collider;

/// A trigger along a fence: a bike that reaches it is put back at the race's nearest put-back
/// point, standing still.
class WallTrigger : public Component {
public:
    std::string targetName = "Player";  // tag of the colliders it reacts to

    void OnTriggerEnter(Collider* other) override;

    static constexpr auto fields() { return std::tuple{field("targetName", &WallTrigger::targetName)}; }
};
