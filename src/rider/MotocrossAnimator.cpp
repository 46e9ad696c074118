/*
 * Poses a rider's foot and spine targets from the bike's motion and weights an animator layer
 * around landings. Each Update reads the controller into a Ride, and Animate first turns that into
 * speed, angle and distanceGround, which the later steps depend on. The spine eases to a ready
 * pose until started is set, then follows speed, turning, roll and height. Crash enables the
 * colliders that Start disabled and parents the limb targets to the spine.
 */
#include "rider/MotocrossAnimator.h"

#include <algorithm>

#include "bike/MotocrossController.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"

namespace {
const bool registered = RegisterComponent<MotocrossAnimator>("MotocrossAnimator");

void SetCollidersEnabled(const std::vector<Ref<Collider>>& colliders, bool on) {
    for (const auto& c : colliders)
        if (c) c->SetEnabled(on);
}
}  // namespace

void MotocrossAnimator::Start() {
    controller = GetComponent<MotocrossController>();
    SetCollidersEnabled(colliders, false);
}

void MotocrossAnimator::Update() {
    Ride ride;
    if (!ReadRide(ride)) return;
    Animate(ride, Time::deltaTime());
}

bool MotocrossAnimator::ReadRide(Ride& out) const {
    const MotocrossController* bike = controller.get();
    // Without a controller the whole update is skipped, so pose and landing state stay as they
    // were.
    if (!bike) return false;
    out.currentSpeed = bike->currentSpeed;
    out.angle = bike->Angle();
    out.distanceToGround = bike->DistanceGround();
    out.isOnGround = bike->IsOnGround();
    out.rollZ = transform()->localEulerAngles().z;
    return true;
}

void MotocrossAnimator::Animate(const Ride& ride, float dt) {
    speed = ride.currentSpeed < 0.1f ? 0 : ride.currentSpeed;
    angle = ride.angle;
    // Heights under 0.6 become exactly 0, which the landing logic relies on to recognise ground
    // contact.
    distanceGround = ride.distanceToGround < 0.6f ? 0 : ride.distanceToGround;
    PoseFeet(ride, dt);
    if (!started)
        PoseSpineBeforeStart(dt);
    else
        PoseSpineRiding(ride, dt);
    WriteTargets(dt);
    WeightLandingLayer(dt);
}

void MotocrossAnimator::PoseFeet(const Ride& ride, float dt) {
    const float ride01 = Mathf::InverseLerp(0.5f, 3, speed);
    Vector3 r = Vec3::Lerp(rightFootStay, rightFootRide, ride01);
    Vector3 l = Vec3::Lerp(leftFootStay, leftFootRide, ride01);
    const float fast = Mathf::InverseLerp(10, 30, speed);
    // The sign of angle picks the foot, so only one leaves its riding place in a turn, and neither
    // does in the air. At angle 0.65 and speed 20 both factors are 0.5, a quarter of the way to
    // rightFootTurn.
    const float rightTurn = (angle < 0 || !ride.isOnGround) ? 0 : Mathf::InverseLerp(0.3f, 1, angle);
    const float leftTurn =
        (angle > 0 || !ride.isOnGround) ? 0 : Mathf::InverseLerp(0.3f, 1, Mathf::Abs(angle));
    r = Vec3::Lerp(r, rightFootTurn, rightTurn * fast);
    l = Vec3::Lerp(l, leftFootTurn, leftTurn * fast);
    rightFootPosTarget = Vec3::Lerp(rightFootPosTarget, r, 6 * dt);
    leftFootPosTarget = Vec3::Lerp(leftFootPosTarget, l, 6 * dt);
}

void MotocrossAnimator::PoseSpineBeforeStart(float dt) {
    // Tested before the timer grows, and both conditions must hold in the same frame; the riding
    // pose takes over from the next one.
    started = timerStart > 2 && speed > 1;
    timerStart += dt;
    spinePos = Vec3::Lerp(spinePos, spineReady, 5 * dt);
    spineRot = Vec3::Lerp(spineRot, spineRotReady, 5 * dt);
}

void MotocrossAnimator::PoseSpineRiding(const Ride& ride, float dt) {
    spinePos = Vec3::Lerp(spineStay, spineRide, Mathf::InverseLerp(0.5f, 5, speed));
    spineRot = Vec3::Lerp(spineRotStay, spineRotRide, Mathf::InverseLerp(10, 60, speed));
    // Euler z reads 0..360: a bike rolled slightly left shows as just under 360.
    const float z = ride.rollZ;
    // Folds a small left roll onto the same scale as a right one: 345 becomes 15, which gives the
    // same half weight between 10 and 20 below.
    const float roll = z > 300 ? 360 - z : z;
    const float absAngle = Mathf::Abs(angle);
    spineRot = Vec3::Lerp(spineRot, Vector3(spineRot.x, -spineRotTurn.y * angle, spineRotTurn.z),
                          Mathf::InverseLerp(10, 40, speed) * absAngle);
    // The three factors multiply, so the spine shifts sideways only when the bike is fast, rolled
    // and turning together.
    spinePos = Vec3::Lerp(
        spinePos, Vector3(-spineTurn.x * angle, spineTurn.y, spineTurn.z),
        Mathf::InverseLerp(10, 30, speed) * Mathf::InverseLerp(10, 20, Mathf::Abs(roll)) * absAngle);
    const float jump = Mathf::InverseLerp(0, 3, distanceGround);
    // Position uses this smoothed height while rotation uses the raw one, so the body's shift
    // trails its pitch on take-off and landing.
    tressholdJump = Mathf::Lerp(tressholdJump, jump, smoothTime * dt);
    spineRot = Vec3::Lerp(spineRot, Vector3(spineRotJump.x, spineRot.y, spineRot.z), jump);
    spinePos = Vec3::Lerp(spinePos, Vector3(spinePos.x, spineJump.y, spineJump.z), tressholdJump);
}

void MotocrossAnimator::WriteTargets(float dt) {
    // This second smoothing hides the jump in spinePos when the ready pose gives way to the riding
    // pose.
    spinePosLerp = Vec3::Lerp(spinePosLerp, spinePos, smoothTime * dt);
    spineRotLerp = Vec3::Lerp(spineRotLerp, spineRot, smoothTime * dt);
    if (rightFootTarget) rightFootTarget->SetLocalPosition(rightFootPosTarget);
    if (leftFootTarget) leftFootTarget->SetLocalPosition(leftFootPosTarget);
    if (spineTarget) {
        spineTarget->SetLocalPosition(spinePosLerp);
        spineTarget->SetLocalEulerAngles(spineRotLerp);
    }
}

void MotocrossAnimator::WeightLandingLayer(float dt) {
    Animator* anim = animator.get();
    if (!anim) return;
    if (distanceGround < lastDistance) {
        // The first falling frame fixes the weight from the peak height, 5.5 giving 0.5; clearing
        // onTop stops later, lower frames from shrinking it.
        if (lastDistance > 2 && onTop) {
            targetWeight = Mathf::InverseLerp(1, 10, lastDistance);
            onTop = false;
        }
        // Applied once per descent, just before touchdown.
        if (distanceGround < 1 && !onUpdated) {
            onUpdated = true;
            animTresshold = targetWeight;
        }
    } else if (distanceGround < 0.5f) {
        // Back on the ground, both flags are rearmed for the next jump.
        onTop = true;
        onUpdated = false;
    }
    animTresshold = std::max(animTresshold, 0.0f);
    // Set before the decay below, so the landing frame shows the full weight.
    anim->SetLayerWeight(1, animTresshold);
    lastDistance = distanceGround;
    animTresshold -= dampingWave * dt;
}

void MotocrossAnimator::Crash() {
    SetCollidersEnabled(colliders, true);
    Transform* spine = spineTarget.get();
    if (!spine) return;
    for (Transform* limb :
         {rightHandTarget.get(), leftHandTarget.get(), rightFootTarget.get(), leftFootTarget.get()})
        if (limb) limb->SetParent(spine);
}
