#pragma once
#include <array>
#include <tuple>
#include <vector>

#include "platform/Component.h"
#include "platform/Mathf.h"
#include "platform/Object.h"
#include "platform/TypeRegistry.h"

class Animator;

/// The rider model's inverse-kinematics rig: the hips and spine follow the spine target, the
/// arms and legs bend so that hands and feet reach their targets (two-bone IK with a bend
/// hint), and the animation controller's layer 1 blends a landing crouch over the pose.
/// The targets and the hips share one parent (the rig root); bones rest with no rotation.
class RiderRig : public Component {
public:
    Ref<Transform> hips, spine, chest, head;
    Ref<Transform> leftUpperArm, leftLowerArm, leftHand;
    Ref<Transform> rightUpperArm, rightLowerArm, rightHand;
    Ref<Transform> leftUpperLeg, leftLowerLeg, leftFoot;
    Ref<Transform> rightUpperLeg, rightLowerLeg, rightFoot;
    Ref<Transform> spineTarget, leftHandTarget, rightHandTarget, leftFootTarget, rightFootTarget;
    Ref<Animator> animator;
    Vector3 kneeHint{0, 0, 1};        // rig-space direction the knees bend toward
    Vector3 elbowHint{0, -1, -0.4f};  // rig-space direction the elbows bend toward
    float landingDrop = 0.14f;        // metres the hips sink at full landing weight
    float landingLean = 28;           // degrees the chest pitches forward at full landing weight

    /// Where the middle joint of a two-bone limb goes: the root stays, the end reaches toward
    /// `target` (as far as the limb allows) and the joint bends toward `hint`.
    static Vector3 SolveMidJoint(const Vector3& root, const Vector3& target, float upperLength,
                                 float lowerLength, const Vector3& hint);
    /// Bones in the order ragdolls list them (a fixed array: the rest pose is restored every frame).
    std::array<Transform*, 16> Bones() const;
    /// Poses the model now (the frame's LateUpdate does the same).
    void Solve();

    void Start() override;
    void LateUpdate() override;

    static constexpr auto fields() {
        using R = RiderRig;
        return std::tuple{field("hips", &R::hips),
                          field("spine", &R::spine),
                          field("chest", &R::chest),
                          field("head", &R::head),
                          field("leftUpperArm", &R::leftUpperArm),
                          field("leftLowerArm", &R::leftLowerArm),
                          field("leftHand", &R::leftHand),
                          field("rightUpperArm", &R::rightUpperArm),
                          field("rightLowerArm", &R::rightLowerArm),
                          field("rightHand", &R::rightHand),
                          field("leftUpperLeg", &R::leftUpperLeg),
                          field("leftLowerLeg", &R::leftLowerLeg),
                          field("leftFoot", &R::leftFoot),
                          field("rightUpperLeg", &R::rightUpperLeg),
                          field("rightLowerLeg", &R::rightLowerLeg),
                          field("rightFoot", &R::rightFoot),
                          field("spineTarget", &R::spineTarget),
                          field("leftHandTarget", &R::leftHandTarget),
                          field("rightHandTarget", &R::rightHandTarget),
                          field("leftFootTarget", &R::leftFootTarget),
                          field("rightFootTarget", &R::rightFootTarget),
                          field("animator", &R::animator),
                          field("kneeHint", &R::kneeHint),
                          field("elbowHint", &R::elbowHint),
                          field("landingDrop", &R::landingDrop),
                          field("landingLean", &R::landingLean)};
    }

private:
    struct RestPose {
        Vector3 position{0};
        Quaternion rotation{1, 0, 0, 0};
    };
    void CaptureRest();
    void RestoreRest();
    void FollowSpine(float landing);
    void SolveLimb(Transform* upper, Transform* lower, Transform* end, const Transform* target,
                   const Vector3& rigHint);

    bool captured_ = false;
    std::vector<RestPose> rest_;
    RestPose spineTargetRest_;
};
