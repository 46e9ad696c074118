/*
 * Makes a camera rig trail the bike at each physics step: the root eases toward the target's
 * position and heading, while its child pivot slides between a slow and a fast pose according to
 * speed. The fast pose depends on the hall check and is shifted further while boosting. SetTarget
 * feeds the shared instance, which Awake registers, and Follow moves nothing until target,
 * controller and pivot are all present.
 */
#include "cameras/CameraController.h"

#include "bike/MotocrossController.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "routing/MotocrossWaypointTracker.h"
#include "state/StaticData.h"

namespace {
const bool registered = RegisterComponent<CameraController>("CameraController");

// Boost levels at or below this count as no boost (the boost input fades out smoothly).
constexpr float kBoostThreshold = 0.01f;

// Angles read back from a rotation lie in 0..360; shift each by whole turns to the side of
// `wanted`, so that -5 degrees is 355 read back but still eases to 11 the short way.
Vector3 AnglesNear(const Vector3& read, const Vector3& wanted) {
    Vector3 out;
    // DeltaAngle gives the short signed turn: from wanted 11 to read 355 it is -16, so the result
    // is -5.
    for (int i = 0; i < 3; ++i) out[i] = wanted[i] + Mathf::DeltaAngle(wanted[i], read[i]);
    return out;
}
}  // namespace

void CameraController::SetTarget(Transform* target, MotocrossController* controller) {
    if (!instance) {
        GameObject* go = GameObject::Create("CameraController");
        if (!go) return;
        go->AddComponent<CameraController>();
    }
    if (!instance) return;
    instance->motocross = controller;
    instance->m_Target = target;
}

void CameraController::Awake() {
    pos = startPos;
    rot = startRot;
    pos2 = finalPos;
    rot2 = finalRot;
    instance = this;
}

void CameraController::FixedUpdate() { Follow(Time::fixedDeltaTime()); }

void CameraController::Follow(float dt) {
    if (dt <= 0 || !FindMissingParts()) return;
    transform()->SetPosition(Vec3::Lerp(transform()->position(), m_Target->position(), m_MoveSpeed * dt));
    // Must come before MovePivot, which reads the pos2 and rot2 chosen here.
    if (useHall) ChooseHallOffsets();
    const float speedFactor = Mathf::InverseLerp(0, motocross->MaxSpeed(), motocross->currentSpeed);
    MovePivot(speedFactor, StaticData::dValue > kBoostThreshold, dt);
    // Only the yaw is used, so the bike's pitch and lean do not tilt the rig.
    const Quaternion heading = Quat::Euler(0, motocross->defaultRotationY, 0);
    transform()->SetRotation(Quat::Lerp(transform()->rotation(), heading, m_TurnSpeed * dt));
}

bool CameraController::FindMissingParts() {
    if (m_Target && motocross && pivot) return true;
    if (m_Target && !motocross) motocross = m_Target->GetComponent<MotocrossController>();
    if (!pivot) pivot = transform()->GetChild(0);
    // False even when the parts were just found, so following starts on a later step.
    return false;
}

void CameraController::ChooseHallOffsets() {
    if (!info) info = motocross->GetComponent<MotocrossWaypointTracker>();
    if (info) prog = info->RealProgressNormalized();
    for (const CamDistance& stretch : distances) {
        if (stretch.Contains(prog)) {
            pos2 = finalPosHall;
            rot2 = finalRotHall;
            return;
        }
    }
    pos2 = finalPos;
    rot2 = finalRot;
}

void CameraController::MovePivot(float speedFactor, bool boosting, float dt) {
    const Vector3 topPos = boosting ? pos2 + boostPos : pos2;
    const Vector3 topRot = boosting ? rot2 + boostRot : rot2;
    // One limit serves both moves: a speedBoost of 5 at 0.02 s allows 0.1 units and 0.1 degrees
    // per step.
    const float maxStep = speedBoost * dt;
    pivot->SetLocalPosition(
        Vec3::MoveTowards(pivot->localPosition(), Vec3::Lerp(pos, topPos, speedFactor), maxStep));
    const Vector3 wantedRot = Vec3::Lerp(rot, topRot, speedFactor);
    // The angles stay unwrapped between steps and are read back only if the pivot was turned
    // elsewhere. For this test to hold, writtenRotation is read from the transform after writing.
    if (pivot->localRotation() != writtenRotation)
        pivotAngles = AnglesNear(pivot->localEulerAngles(), wantedRot);
    pivotAngles = Vec3::MoveTowards(pivotAngles, wantedRot, maxStep);
    pivot->SetLocalEulerAngles(pivotAngles);
    writtenRotation = pivot->localRotation();
}
