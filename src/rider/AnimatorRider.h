#pragma once
#include <tuple>
#include <vector>

#include "platform/Component.h"
#include "platform/Mathf.h"
#include "platform/Object.h"
#include "platform/TypeRegistry.h"

/// One named pose of the four limb targets (local positions) and the rate to blend toward it.
struct RiderPosition {
    float speed = 0;  // blend rate, per second
    Vector3 leftHand{0}, rightHand{0}, leftFoot{0}, rightFoot{0};

    static constexpr auto fields() {
        return std::tuple{field("speed", &RiderPosition::speed), field("leftHand", &RiderPosition::leftHand),
                          field("rightHand", &RiderPosition::rightHand),
                          field("leftFoot", &RiderPosition::leftFoot),
                          field("rightFoot", &RiderPosition::rightFoot)};
    }
};

/// Glides a rider's hand and foot targets to poses chosen by scene events.
class AnimatorRider : public Component {
public:
    Ref<Transform> leftHand, rightHand, leftFoot, rightFoot;
    std::vector<RiderPosition> riderPositions;
    RiderPosition targetPos;  // all zero with speed 0 until the first Action

    /// Selects pose `id` as the target; out of range only logs.
    void Action(int id);
    void Update() override;

    static constexpr auto fields() {
        return std::tuple{field("leftHand", &AnimatorRider::leftHand),
                          field("rightHand", &AnimatorRider::rightHand),
                          field("leftFoot", &AnimatorRider::leftFoot),
                          field("rightFoot", &AnimatorRider::rightFoot),
                          field("riderPositions", &AnimatorRider::riderPositions),
                          field("targetPos", &AnimatorRider::targetPos)};
    }
    static constexpr auto methods() { return std::tuple{method("Action", &AnimatorRider::Action)}; }
};
