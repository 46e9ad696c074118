#pragma once
#include <tuple>

#include "platform/Component.h"
#include "platform/Mathf.h"
#include "platform/Object.h"
#include "platform/TypeRegistry.h"

class MotocrossController;

/// Keeps a part of the bike model (the rider's lean target) inside a box of local positions; in the
/// air the box's forward bound changes to `maxPosJump`, and after landing it eases back.
class PositionRotationLimiter : public Component {
public:
    Vector3 minPos{0}, maxPos{0};  // local box; maxPos.z is the forward bound on the ground
    float maxPosJump = 0;          // forward bound in the air
    float timeLerp = 1;            // per second, the rate the forward bound follows
    Ref<MotocrossController> controller;
    float height = 0;  // the forward bound in force

    void Start() override;
    /// After the frame updates, so it bounds what the rider's animator placed this frame.
    void LateUpdate() override;

    static constexpr auto fields() {
        using T = PositionRotationLimiter;
        return std::tuple{field("minPos", &T::minPos), field("maxPos", &T::maxPos),
                          field("maxPosJump", &T::maxPosJump), field("timeLerp", &T::timeLerp),
                          field("controller", &T::controller)};
    }
};
