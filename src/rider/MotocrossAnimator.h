#pragma once
#include <tuple>
#include <vector>

#include "platform/Component.h"
#include "platform/Mathf.h"
#include "platform/Object.h"
#include "platform/TypeRegistry.h"

class Animator;
class MotocrossController;

/// Moves the rider's limb and spine targets between hand-placed poses from the bike's speed,
/// steer and height, weights the landing layer after a jump, and lets the limbs go at a crash.
/// Positions are local to the targets' parent (the rider rig); rotations are Euler degrees.
class MotocrossAnimator : public Component {
public:
    Ref<Transform> spineTarget;
    Ref<Transform> rightFootTarget;
    Ref<Transform> leftFootTarget;
    Ref<Transform> rightHandTarget;
    Ref<Transform> leftHandTarget;
    Ref<Animator> animator;  // may be absent
    std::vector<Ref<Collider>> colliders;  // the rider's body colliders: on only after a crash
    Vector3 rightFootStay{0}, leftFootStay{0};
    Vector3 rightFootRide{0}, leftFootRide{0};
    Vector3 rightFootTurn{0}, leftFootTurn{0};
    Vector3 spineReady{0}, spineRotReady{0};
    Vector3 spineStay{0}, spineRotStay{0};
    Vector3 spineRide{0}, spineRotRide{0};
    Vector3 spineTurn{0};     // x scaled by the steer and mirrored
    Vector3 spineRotTurn{0};  // y scaled by the steer and mirrored; x unused
    Vector3 spineJump{0};     // y and z used
    Vector3 spineRotJump{0};  // x used
    float smoothTime = 5;     // per second
    float dampingWave = 0.5f; // landing weight decay, per second

    // Run-time state.
    Ref<MotocrossController> controller;
    float speed = 0;           // mph
    float angle = 0;           // steer, -1..1, right positive
    float distanceGround = 0;  // metres
    float timerStart = 0;
    bool started = false;
    Vector3 rightFootPosTarget{0}, leftFootPosTarget{0};
    Vector3 spinePos{0}, spineRot{0};
    Vector3 spinePosLerp{0}, spineRotLerp{0};
    float tressholdJump = 0;
    float lastDistance = 0;
    bool onTop = false;
    bool onUpdated = false;
    float animTresshold = 0;  // the landing layer's weight
    float targetWeight = 0;

    /// What the animator reads from the bike each frame.
    struct Ride {
        float currentSpeed = 0;      // mph
        float angle = 0;             // -1..1
        float distanceToGround = 0;  // metres
        bool isOnGround = true;
        float rollZ = 0;  // the bike's local Euler z, 0..360
    };
    /// One frame of posing from the bike's readings.
    void Animate(const Ride& ride, float dt);
    void Crash();

    void Start() override;
    void Update() override;

    static constexpr auto fields() {
        return std::tuple{field("spineTarget", &MotocrossAnimator::spineTarget),
                          field("rightFootTarget", &MotocrossAnimator::rightFootTarget),
                          field("leftFootTarget", &MotocrossAnimator::leftFootTarget),
                          field("rightHandTarget", &MotocrossAnimator::rightHandTarget),
                          field("leftHandTarget", &MotocrossAnimator::leftHandTarget),
                          field("animator", &MotocrossAnimator::animator),
                          field("colliders", &MotocrossAnimator::colliders),
                          field("rightFootStay", &MotocrossAnimator::rightFootStay),
                          field("leftFootStay", &MotocrossAnimator::leftFootStay),
                          field("rightFootRide", &MotocrossAnimator::rightFootRide),
                          field("leftFootRide", &MotocrossAnimator::leftFootRide),
                          field("rightFootTurn", &MotocrossAnimator::rightFootTurn),
                          field("leftFootTurn", &MotocrossAnimator::leftFootTurn),
                          field("spineReady", &MotocrossAnimator::spineReady),
                          field("spineRotReady", &MotocrossAnimator::spineRotReady),
                          field("spineStay", &MotocrossAnimator::spineStay),
                          field("spineRotStay", &MotocrossAnimator::spineRotStay),
                          field("spineRide", &MotocrossAnimator::spineRide),
                          field("spineRotRide", &MotocrossAnimator::spineRotRide),
                          field("spineTurn", &MotocrossAnimator::spineTurn),
                          field("spineRotTurn", &MotocrossAnimator::spineRotTurn),
                          field("spineJump", &MotocrossAnimator::spineJump),
                          field("spineRotJump", &MotocrossAnimator::spineRotJump),
                          field("smoothTime", &MotocrossAnimator::smoothTime),
                          field("dampingWave", &MotocrossAnimator::dampingWave),
                          field("started", &MotocrossAnimator::started)};
    }

private:
    bool ReadRide(Ride& out) const;
    void PoseFeet(const Ride& ride, float dt);
    void PoseSpineBeforeStart(float dt);
    void PoseSpineRiding(const Ride& ride, float dt);
    void WriteTargets(float dt);
    void WeightLandingLayer(float dt);
};
