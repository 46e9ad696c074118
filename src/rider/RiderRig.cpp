/*
 * Poses the rider in each LateUpdate by returning its bones to the rest pose and then bending them
 * toward the targets. The rest pose is captured at Start, or by the first Solve if that comes
 * earlier, so the bones and the spine target must still stand in it at that moment. The hips and
 * spine move before the limbs, because each arm and leg is solved from where its root joint ends
 * up.
 */
#include "rider/RiderRig.h"

#include <cmath>

#include "platform/Transform.h"
#include "platform/anim/Animator.h"

namespace {
const bool registered = RegisterComponent<RiderRig>("RiderRig");
constexpr float kReachMargin = 1e-3f;  // keeps a fully stretched limb off the singular straight pose

Vector3 AnyPerpendicular(const Vector3& v) {
    Vector3 p = Vec3::Cross(v, Mathf::Abs(v.y) < 0.9f ? Vec3::up : Vec3::right);
    return Vec3::Normalize(p);
}

// Turns the bone by the rotation that carries the child's present direction onto the wanted one.
// Only the direction changes, so the child keeps its distance from the bone. A near-zero offset
// has no direction and leaves the bone as it is.
void PointChildAt(Transform* bone, const Vector3& childNow, const Vector3& childWanted) {
    const Vector3 from = childNow - bone->position();
    const Vector3 to = childWanted - bone->position();
    if (Vec3::SqrMagnitude(from) < 1e-10f || Vec3::SqrMagnitude(to) < 1e-10f) return;
    bone->SetRotation(Quat::FromToRotation(from, to) * bone->rotation());
}
}  // namespace

Vector3 RiderRig::SolveMidJoint(const Vector3& root, const Vector3& target, float upperLength,
                                float lowerLength, const Vector3& hint) {
    const Vector3 toTarget = target - root;
    float d = Vec3::Magnitude(toTarget);
    const Vector3 dir = d > 1e-6f ? toTarget / d : AnyPerpendicular(hint);
    const float minReach = Mathf::Abs(upperLength - lowerLength) + kReachMargin;
    const float maxReach = upperLength + lowerLength - kReachMargin;
    d = Mathf::Clamp(d, minReach, std::max(minReach, maxReach));
    const float cosA = Mathf::Clamp(
        (upperLength * upperLength + d * d - lowerLength * lowerLength) / (2 * upperLength * d), -1.0f, 1.0f);
    const float sinA = std::sqrt(std::max(0.0f, 1 - cosA * cosA));
    // Only the part of the hint at right angles to the limb can bend it; a hint parallel to the
    // limb leaves nothing, so any perpendicular serves.
    Vector3 bend = hint - dir * Vec3::Dot(hint, dir);
    bend = Vec3::SqrMagnitude(bend) > 1e-10f ? Vec3::Normalize(bend) : AnyPerpendicular(dir);
    return root + dir * (upperLength * cosA) + bend * (upperLength * sinA);
}

std::array<Transform*, 16> RiderRig::Bones() const {
    return {hips.get(),          spine.get(),         chest.get(),         head.get(),
            leftUpperArm.get(),  leftLowerArm.get(),  leftHand.get(),      rightUpperArm.get(),
            rightLowerArm.get(), rightHand.get(),     leftUpperLeg.get(),  leftLowerLeg.get(),
            leftFoot.get(),      rightUpperLeg.get(), rightLowerLeg.get(), rightFoot.get()};
}

void RiderRig::Start() { CaptureRest(); }

void RiderRig::CaptureRest() {
    rest_.clear();
    // An absent bone still takes an entry, which keeps the indexes of rest_ equal to those of
    // Bones().
    for (Transform* b : Bones())
        rest_.push_back(b ? RestPose{b->localPosition(), b->localRotation()} : RestPose{});
    if (spineTarget) spineTargetRest_ = {spineTarget->localPosition(), spineTarget->localRotation()};
    captured_ = true;
}

void RiderRig::RestoreRest() {
    const std::array<Transform*, 16> bones = Bones();
    for (size_t i = 0; i < bones.size() && i < rest_.size(); ++i)
        if (bones[i]) {
            bones[i]->SetLocalPosition(rest_[i].position);
            bones[i]->SetLocalRotation(rest_[i].rotation);
        }
}

void RiderRig::LateUpdate() { Solve(); }

void RiderRig::Solve() {
    if (!captured_) CaptureRest();
    // The limb turns below are multiplied onto the current rotations, so without this reset they
    // would build up from frame to frame.
    RestoreRest();
    const float landing = animator ? animator->GetLayerWeight(1) : 0.0f;
    FollowSpine(landing);
    SolveLimb(leftUpperLeg.get(), leftLowerLeg.get(), leftFoot.get(), leftFootTarget.get(), kneeHint);
    SolveLimb(rightUpperLeg.get(), rightLowerLeg.get(), rightFoot.get(), rightFootTarget.get(), kneeHint);
    SolveLimb(leftUpperArm.get(), leftLowerArm.get(), leftHand.get(), leftHandTarget.get(), elbowHint);
    SolveLimb(rightUpperArm.get(), rightLowerArm.get(), rightHand.get(), rightHandTarget.get(), elbowHint);
}

void RiderRig::FollowSpine(float landing) {
    if (!spineTarget || !hips || rest_.size() < 3) return;
    const Vector3 shift = spineTarget->localPosition() - spineTargetRest_.position;
    // At a landing weight of 0.5 and a drop of 0.14 the hips sink 0.07.
    hips->SetLocalPosition(rest_[0].position + shift + Vector3(0, -landingDrop * landing, 0));
    // The target's turn away from its rest pose is shared between the lower and upper spine.
    const Quaternion turn = spineTarget->localRotation() * Quat::Inverse(spineTargetRest_.rotation);
    const Quaternion half = Quat::Slerp(Quat::Identity(), turn, 0.5f);
    if (spine) spine->SetLocalRotation(half * rest_[1].rotation);
    if (chest) chest->SetLocalRotation(Quat::Euler(landingLean * landing, 0, 0) * half * rest_[2].rotation);
}

void RiderRig::SolveLimb(Transform* upper, Transform* lower, Transform* end, const Transform* target,
                         const Vector3& rigHint) {
    if (!upper || !lower || !end || !target) return;
    const float a = Vec3::Distance(upper->position(), lower->position());
    const float b = Vec3::Distance(lower->position(), end->position());
    if (a < 1e-5f || b < 1e-5f) return;
    const Transform* rig = spineTarget ? spineTarget->parent() : transform();
    const Vector3 hint = rig ? rig->TransformDirection(rigHint) : rigHint;
    const Vector3 goal = target->position();
    const Vector3 mid = SolveMidJoint(upper->position(), goal, a, b, hint);
    PointChildAt(upper, lower->position(), mid);
    // Both positions are read again here, after the upper bone has turned, so the lower bone is
    // aimed from its new place.
    PointChildAt(lower, end->position(), goal);
}
