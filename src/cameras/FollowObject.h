#pragma once
#include <tuple>

#include "platform/Component.h"
#include "platform/Mathf.h"
#include "platform/Object.h"
#include "platform/Transform.h"
#include "platform/TypeRegistry.h"

/// Follows another object after all frame updates, at a world offset plus an offset along the
/// followed object's own axes.
class FollowObject : public Component {
public:
    Ref<Transform> ObjectToFollow;
    Vector3 WorldOffset{0};
    Vector3 LocalOffset{0};  // x along its right, y along its up, z along its forward
    bool MatchRotation = false;

    static inline Ref<FollowObject> instance;  // the last one created

    void Awake() override;
    void LateUpdate() override;

    static constexpr auto fields() {
        using T = FollowObject;
        return std::tuple{field("ObjectToFollow", &T::ObjectToFollow), field("WorldOffset", &T::WorldOffset),
                          field("LocalOffset", &T::LocalOffset), field("MatchRotation", &T::MatchRotation)};
    }
};
