/*
 * Eases a rider's hand and foot targets toward a chosen pose: Action copies an entry of
 * riderPositions into targetPos, and Update moves each limb part of the remaining way every frame.
 */
#include "rider/AnimatorRider.h"

#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/Transform.h"

namespace {
const bool registered = RegisterComponent<AnimatorRider>("AnimatorRider");

void Glide(Transform* limb, const Vector3& to, float weight) {
    // Starting from the current position makes the limb slow down as it nears the pose: speed 5
    // over 0.02 s covers a tenth of the gap.
    if (limb) limb->SetLocalPosition(Vec3::Lerp(limb->localPosition(), to, weight));
}
}  // namespace

void AnimatorRider::Action(int id) {
    if (id < 0 || id >= int(riderPositions.size())) {
        Log(std::to_string(id) + " is out of range");
        return;
    }
    targetPos = riderPositions[size_t(id)];
}

void AnimatorRider::Update() {
    // A speed of 0 (the state before any Action) leaves the limbs where the scene put them.
    const float w = targetPos.speed * Time::deltaTime();
    Glide(leftHand.get(), targetPos.leftHand, w);
    Glide(rightHand.get(), targetPos.rightHand, w);
    Glide(leftFoot.get(), targetPos.leftFoot, w);
    Glide(rightFoot.get(), targetPos.rightFoot, w);
}
