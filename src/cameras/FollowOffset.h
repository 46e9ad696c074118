#pragma once
#include <tuple>

#include "platform/Component.h"
#include "platform/Mathf.h"
#include "platform/Object.h"
#include "platform/Transform.h"
#include "platform/TypeRegistry.h"

class MotocrossController;
class ShadowProjector;

/// Keeps an object (a rider's drop shadow) at a fixed offset from its bike,
/// looking down, and moves over to the bike's backup copy when a crash replaces
/// the bike.
class FollowOffset : public Component {
public:
    Ref<Transform> target;
    Ref<MotocrossController> motocrossController;
    Ref<Transform> backup;  // the bike's prepared replacement
    Ref<ShadowProjector> projector;
    Vector3 offset{0};  // metres from the target, world axes

    /// Fixes the offset at the current distance from the target.
    void SetOffset();

    void Start() override;
    void Update() override;

    static constexpr auto fields() {
        using T = FollowOffset;
        return std::tuple{field("target", &T::target), field("motocrossController", &T::motocrossController),
                          field("backup", &T::backup), field("offset", &T::offset)};
    }
    static constexpr auto methods() { return std::tuple{method("SetOffset", &FollowOffset::SetOffset)}; }

private:
    void FollowTarget();
};
