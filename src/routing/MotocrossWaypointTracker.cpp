/*
 * Turns the bike's movement into two running distances, one on its current route and one on the
 * reference loop, then derives steering, laps and road state from them. Update fixes the order:
 * the lead-in switch comes first because it zeroes the distance that the target and progress
 * queries use next. Time off the road, or time an AI bike spends barely moving, collects in one
 * timer, and when that runs out Respawn puts the rider back at the current route's progress
 * distance.
 */
#include "routing/MotocrossWaypointTracker.h"

#include "bike/MotocrossController.h"
#include "platform/GameObject.h"
#include "platform/Layers.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/TypeRegistry.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "race/MotocrossRaceManager.h"
#include "race/MotocrossUIRaceManager.h"
#include "race/MotocrossUserInfo.h"
#include "routing/MotocrossAIController.h"
#include "routing/MotocrossWaypoint.h"

namespace {
const bool registered = RegisterComponent<MotocrossWaypointTracker>("MotocrossWaypointTracker");

constexpr float kBehindAlignment =
    0.85f;  // progress point this far ahead along the route: riding the wrong way
constexpr float kBehindTime = 1;
// Steering saturates at about 28.6 degrees (1 / 0.035); a target 10 degrees off gives 0.35.
constexpr float kSteerPerDegree = 0.035f;
constexpr float kStuckSpeed = 2;
constexpr float kRoadProbeLength = 100;
constexpr int kGroundRays = 16;
constexpr float kGroundRayLength = 50;
constexpr float kAboveGround = 1.5f;
constexpr float kRespawnJitter = 2;
}  // namespace

// Sets parameters only: progress, lap count and timers keep their values.
void MotocrossWaypointTracker::Setup(float add, float timeChange, float distanceBack, bool racing) {
    additionalLength = add;
    timeChangeCircuit = timeChange;
    minimumDistanceBack = distanceBack;
    isRacing = racing;
}

void MotocrossWaypointTracker::Start() {
    // A target assigned beforehand is kept; otherwise the first child with this name is used. With
    // neither, steering falls back to the computed look-ahead point.
    if (!target)
        for (Transform* child : transform()->children())
            if (child->gameObject()->name == "Target") {
                target = child;
                break;
            }
    controller = GetComponent<MotocrossController>();
    circuit = GetComponent<MotocrossWaypoint>();
}

void MotocrossWaypointTracker::Update() {
    Vector3 position = transform()->position();
    if (!controller || !controller->isStarted || controller->isFalling || !circuit) {
        // Keeps the last position current while tracking is idle, so the first active frame
        // measures one frame's movement and not the whole gap.
        lastPosition = position;
        return;
    }
    float dt = Time::deltaTime();
    SwitchToCircuitWhenDue();
    // Smooths the measured speed: with dt 0.02, a reading of 20 moves a speed of 10 to 10.2. A
    // zero dt is skipped because the distance is divided by it.
    if (dt > 0) speed = Mathf::Lerp(speed, Vec3::Distance(lastPosition, position) / dt, dt);
    MoveTarget();

    Vector3 pos2;
    progressPoint = circuit->GetRoutePoint(progressDistance, pos2);
    // Alignment is positive while the progress point lies ahead along the route and negative once
    // the bike has passed it. It is taken before AdvanceProgress, which overwrites both direction
    // and progressPoint with reference-loop values.
    direction = progressPoint.position - position;
    float alignment = Vec3::Dot(Vec3::Normalize(direction), progressPoint.direction);
    const float realBefore = realProgressDistance;
    if (!isOut) AdvanceProgress(alignment);
    UpdateSteerSuggestion();
    CountLaps();
    lastPosition = position;
    // Already at the real progress point unless progress was frozen or has moved on.
    if (isOut || realProgressDistance != realBefore)
        progressPoint = circuit->GetRealRoutePoint(realProgressDistance, pos2);
    if (!isRacing) return;
    UpdateRoadState(alignment, dt);
}

void MotocrossWaypointTracker::SwitchToCircuitWhenDue() {
    if (!isRacing || isMoved) return;
    // With a 200 m lead-in and a share of 0.4, the switch comes at 80 m. Only progressDistance
    // restarts; realProgressDistance runs on, so lap counting is not disturbed.
    progress = totalDistance > 0 ? progressDistance / totalDistance : 0;
    if (progress < timeChangeCircuit) return;
    circuit->MoveWay();
    if (GameObject* backup = controller->backupRider.get())
        if (auto* backupTracker = backup->GetComponent<MotocrossWaypointTracker>())
            backupTracker->totalDistance = totalDistance;
    isMoved = true;
    progressDistance = 0;
}

void MotocrossWaypointTracker::MoveTarget() {
    point = circuit->GetRoutePoint(progressDistance + lookAheadForTargetOffset +
                                   lookAheadForTargetFactor * speed);
    if (target) target->SetPositionAndRotation(point.position, Quat::LookRotation(point.direction, Vec3::up));
}

void MotocrossWaypointTracker::AdvanceProgress(float alignment) {
    // Progress grows by part of the gap only once the bike has passed its point.
    if (alignment < 0) progressDistance += Vec3::Magnitude(direction) * multiplayer;
    Vector3 pos2;
    progressPoint = circuit->GetRealRoutePoint(realProgressDistance, pos2);
    direction = progressPoint.position - transform()->position();
    dot = Vec3::Dot(Vec3::Normalize(direction), Vec3::Normalize(progressPoint.direction));
    // The reference loop also needs the bike to be near: with a limit of 10, a point passed by 4 m
    // adds 2 m at a share of 0.5, while one 12 m away adds nothing.
    if (dot < 0 && Vec3::Magnitude(direction) < minimumDistanceRoad)
        realProgressDistance += Vec3::Magnitude(direction) * multiplayer;
}

void MotocrossWaypointTracker::UpdateSteerSuggestion() {
    Transform* self = transform();
    Vector3 targetPosition = target ? target->position() : point.position;
    realDot =
        isRacing ? Vec3::Dot(Vec3::Normalize(targetPosition - self->position()), self->forward()) : 0.5f;
    Vector3 local = self->InverseTransformPoint(targetPosition);
    // In local space z is forward and x is right, so 0 is straight ahead and a positive angle
    // steers right.
    float angle = std::atan2(local.x, local.z) * Mathf::Rad2Deg;
    steer = isRacing ? Mathf::Clamp(angle * kSteerPerDegree, -1.0f, 1.0f) : 0.0f;
}

void MotocrossWaypointTracker::CountLaps() {
    // The limit is the end of the current lap plus the extra length: with 20 extra and a 500 m
    // loop, lap 0 ends past 520 and lap 1 past 1020. A call adds at most one lap.
    limitLap = additionalLength + realTotalDistance + realTotalDistance * float(lapMultiplier);
    if (realProgressDistance > limitLap) ++lapMultiplier;
}

void MotocrossWaypointTracker::UpdateRoadState(float alignment, float dt) {
    bool wasOut = justOut;
    bool out = IsOutOfRoad();
    // A player who went out stays latched: road underneath is not enough, the bike must also be
    // within minimumDistanceBack of the look-ahead point. AI bikes never set the latch here, so
    // they are tested afresh each frame.
    if (wasOut) {
        if (!out && Vec3::Distance(transform()->position(), point.position) < minimumDistanceBack) {
            isOut = false;
            out = false;
        } else {
            out = isOut;
        }
    } else {
        isOut = out;
        if (!out) {
            // 0.85 is a cone of about 32 degrees around the route direction. The time must build
            // up without a break, since any frame outside the cone clears it.
            if (alignment > kBehindAlignment) {
                timerDot += dt;
                if (timerDot > kBehindTime) {
                    isOut = true;
                    timerDot = 0;
                    out = true;
                }
            } else {
                timerDot = 0;
            }
        }
    }
    if (out) {
        // Must be set before Counting, which may respawn the bike and clear the latch; setting it
        // afterwards would mark the bike as out again.
        if (!controller->isAI && !justOut) justOut = true;
        Counting();
        return;
    }
    if (controller->isAI) {
        // A slow AI bike on the road uses the same timer as one off it, so both waits add up until
        // it moves faster.
        if (controller->currentSpeed <= kStuckSpeed)
            Counting();
        else
            timer = 0;
    } else {
        timer = 0;
        if (justOut) DisableArrow();
    }
    justOut = false;
}

bool MotocrossWaypointTracker::IsOutOfRoad() const {
    // Starts 1 m up so that a position slightly below the surface still finds it; no hit within
    // the probe length counts as off the road.
    return !Physics::Raycast(transform()->position() + Vec3::up, Vec3::down, kRoadProbeLength,
                             uint32_t(layerMask));
}

void MotocrossWaypointTracker::Counting() {
    timer += Time::deltaTime();
    if (controller && !controller->isAI) ShowArrowTrack(point.position, timer);
    if (timer >= minTimeToReset) Respawn(transform());
}

Vector3 MotocrossWaypointTracker::FindGround(Vector3 start) const {
    // With useLine, only the Ground layer is probed, from the given height upwards in 1 m steps.
    // Otherwise every layer is probed, from 15 m above and then 4 m lower each time (15, 11, 7). A
    // hit 12 m below a start at height 20 puts the ground at 8 and returns 9.5.
    uint32_t mask = useLine ? (1u << Layers::Ground) : Physics::AllLayers;
    float step = useLine ? 1.0f : -4.0f;
    if (!useLine) start += Vec3::up * 15.0f;
    RaycastHit hit;
    for (int i = 0; i < kGroundRays; ++i) {
        if (Physics::Raycast(start, Vec3::down, hit, kGroundRayLength, mask))
            return start - Vec3::up * (hit.distance - kAboveGround);
        start += Vec3::up * step;
    }
    return start;
}

void MotocrossWaypointTracker::Respawn(Transform* rider) {
    if (!rider) return;
    ++respawnCount;
    isOut = false;
    justOut = false;
    timer = 0;
    auto* userInfo = rider->gameObject()->GetComponent<MotocrossUserInfo>();
    if (!controller) controller = GetComponent<MotocrossController>();
    if (auto* ai = rider->gameObject()->GetComponent<MotocrossAIController>()) ai->SetJustOutTrack(false);
    if (controller) {
        controller->ResetRotation();
        if (isRacing && !controller->isAI) DisableArrow();
    }
    RoutePoint start = (isRacing && circuit) ? circuit->GetRoutePoint(progressDistance)
                                             : RoutePoint(transform()->position(), transform()->forward());
    Vector3 place = FindGround(start.position);
    // The ground height was found before this sideways shift, so it belongs to the route point and
    // not to the shifted spot.
    place.x += Random::Range(-kRespawnJitter, kRespawnJitter);
    place.z += Random::Range(-kRespawnJitter, kRespawnJitter);
    Quaternion facing = Quat::LookRotation(start.direction, Vec3::up);
    rider->SetPositionAndRotation(place, facing);
    // The rider may be another object than this tracker's own, so it is the rider's tracker that
    // has to learn the new position.
    if (auto* riderTracker = rider->gameObject()->GetComponent<MotocrossWaypointTracker>())
        riderTracker->PutDownAt(place);
    if (userInfo) {
        userInfo->rot = facing;
        userInfo->t = 0;
    }
    if (controller && controller->rb) controller->rb->SetVelocity(Vec3::zero);
}

void MotocrossWaypointTracker::RespawnFromWall() {
    if (!controller) controller = GetComponent<MotocrossController>();
    if (controller) controller->ResetRotation();
    // Without a race or a nearby point the bike stays where it is, but its rotation is still reset
    // and its velocity cleared.
    Transform* spawn = ClosestSpawnPosition(transform()->position());
    if (spawn) {
        transform()->SetPositionAndRotation(spawn->position(), spawn->rotation());
        PutDownAt(spawn->position());
    }
    if (controller && controller->rb) controller->rb->SetVelocity(Vec3::zero);
}

void MotocrossWaypointTracker::PutDownAt(const Vector3& place) {
    // The speed estimate measures from here: a stale position (the world origin for a fresh
    // backup bike) reads as a huge speed and throws the look-ahead target far down the route.
    lastPosition = place;
}

void MotocrossWaypointTracker::ShowArrowTrack(const Vector3& toward, float time) {
    if (auto* hud = MotocrossUIRaceManager::instance.get()) hud->ShowArrowTrack(toward, time);
}

void MotocrossWaypointTracker::DisableArrow() {
    if (auto* hud = MotocrossUIRaceManager::instance.get()) hud->DisableArrow();
}

Transform* MotocrossWaypointTracker::ClosestSpawnPosition(const Vector3& from) const {
    MotocrossRaceManager* race = MotocrossRaceManager::instance.get();
    return race ? race->GetClosestPosition(from) : nullptr;
}
