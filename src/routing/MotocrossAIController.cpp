/*
 * Drives a bike by turning its aim target into steer, throttle and brake for
 * MotocrossController::Move at each physics step. FixedUpdate gathers spin, distance and angle
 * into a Caution, derives a wanted speed from it, and steers at a point shifted sideways from the
 * target. OnCollisionStay reaches that step through the shared avoidance fields, which change the
 * speed and the aim for a while after contact. The bike is held on the brake until it has a target
 * and m_Driving is set.
 */
#include "routing/MotocrossAIController.h"

#include <cmath>

#include "bike/MotocrossController.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/TypeRegistry.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "routing/MotocrossWaypointTracker.h"

namespace {
const bool registered = RegisterComponent<MotocrossAIController>("MotocrossAIController");

constexpr float kOffRoadMinThrottle = -0.5f;
constexpr float kOffRoadMaxThrottle = 0.25f;
constexpr float kRecoveryTime = 2;
constexpr float kAvoidTime = 1;

float InverseLerp(float a, float b, float x) { return Mathf::InverseLerp(a, b, x); }
}  // namespace

void MotocrossAIController::Awake() {
    if (!m_Target)
        for (Transform* child : transform()->children())
            if (child->gameObject()->name == "Target") {
                // The first child of "Target" is preferred as the aim; "Target" itself serves when
                // it has none.
                m_Target = child->childCount() > 0 ? child->GetChild(0) : child;
                break;
            }
    m_CarController = GetComponent<MotocrossController>();
    tracker = GetComponent<MotocrossWaypointTracker>();
    m_Rigidbody = GetComponent<Rigidbody>();
    // A separate noise row for each rider keeps their wandering from running in step.
    m_RandomPerlin = Random::value() * 100;
}

// With isRandomValue set, these draws replace the configured values, so riders differ. The zero
// brake sensitivity makes ThrottleFor return zero throttle above the wanted speed.
void MotocrossAIController::Start() {
    if (!isRandomValue) return;
    m_CautiousSpeedFactor = Random::Range(0.03f, 0.1f);
    m_SteerSensitivity = Random::Range(0.048f, 0.055f);
    m_AccelSensitivity = Random::Range(0.98f, 1.2f);
    m_BrakeSensitivity = 0;
    m_CautiousAngularVelocityFactor = Random::Range(17.0f, 22.0f);
    m_BrakeCondition = BrakeCondition::TargetDistance;
}

void MotocrossAIController::SetTarget(Transform* target) {
    m_Driving = true;
    m_Target = target;
}

void MotocrossAIController::Update() {
    if (!m_Driving && m_CarController && m_CarController->isStarted) m_Driving = true;
}

float MotocrossAIController::Noise(float speed) const {
    return PerlinNoise(Time::time() * speed, m_RandomPerlin);
}

float MotocrossAIController::WantedSpeed(float maxSpeed, const Caution& caution) const {
    float c;
    switch (m_BrakeCondition) {
        case BrakeCondition::TargetDistance:
            c = Mathf::Max(InverseLerp(0, m_CautiousMaxAngle, caution.spin),
                           InverseLerp(m_CautiousMaxDistance, 0, caution.distanceToTarget));
            break;
        case BrakeCondition::TargetDirectionDifference:
            c = InverseLerp(0, m_CautiousMaxAngle, Mathf::Max(caution.spin, caution.angleToTarget));
            break;
        default:
            return maxSpeed;
    }
    return Mathf::Lerp(maxSpeed, maxSpeed * m_CautiousSpeedFactor, c);
}

float MotocrossAIController::ThrottleFor(float wantedSpeed, float currentSpeed) const {
    float sensitivity = wantedSpeed < currentSpeed ? m_BrakeSensitivity : m_AccelSensitivity;
    return Mathf::Clamp((wantedSpeed - currentSpeed) * sensitivity, -1.0f, 1.0f);
}

// At a sensitivity of 0.05, a point 10 degrees to the right gives a steer of 0.5, and 20 degrees
// or more gives full lock.
float MotocrossAIController::SteerToward(const Vector3& localAim, float currentSpeed) const {
    float angle = std::atan2(localAim.x, localAim.z) * Mathf::Rad2Deg;
    return Mathf::Clamp(angle * m_SteerSensitivity, -1.0f, 1.0f) * Mathf::Sign(currentSpeed);
}

// The off-road range holds while the tracker is out and until kRecoveryTime has passed back on the
// track; going out again restarts the timer. In normal running minimumSpeed is the lowest
// throttle.
float MotocrossAIController::LimitThrottle(float accel, bool trackerOut, float dt) {
    if (trackerOut) {
        justOutTrack = true;
        timerOut = 0;
        return Mathf::Clamp(accel, kOffRoadMinThrottle, kOffRoadMaxThrottle);
    }
    if (justOutTrack) {
        timerOut += dt;
        if (timerOut < kRecoveryTime) return Mathf::Clamp(accel, kOffRoadMinThrottle, kOffRoadMaxThrottle);
        justOutTrack = false;
        return accel;
    }
    return Mathf::Clamp(accel, minimumSpeed, 1.0f);
}

void MotocrossAIController::FixedUpdate() {
    MotocrossController* bike = m_CarController.get();
    if (!bike) return;
    Transform* aim = m_Target.get();
    if (!aim || !m_Driving) {
        bike->Move(0, 0, -1, 0);
        return;
    }
    Transform* self = transform();
    Rigidbody* body = m_Rigidbody.get();
    Vector3 velocity = body ? body->velocity() : Vec3::zero;
    Vector3 heading = self->forward();
    // Below a tenth of top speed the velocity says little about where the bike is going, so its
    // facing is used instead.
    if (Vec3::Magnitude(velocity) > 0.1f * bike->MaxSpeed()) heading = velocity;

    Caution caution{};
    caution.spin = (body ? Vec3::Magnitude(body->angularVelocity()) : 0.0f) * m_CautiousAngularVelocityFactor;
    caution.distanceToTarget = Vec3::Distance(self->position(), aim->position());
    caution.angleToTarget = Vec3::Angle(aim->forward(), heading);
    float wanted = WantedSpeed(bike->MaxSpeed(), caution);

    Vector3 aimPoint = aim->position();
    float now = Time::time();
    if (now < m_AvoidOtherCarTime) {
        wanted *= m_AvoidOtherCarSlowdown;
        aimPoint += aim->right() * m_AvoidPathOffset;
    } else {
        // Maps noise from 0..1 to -1..1: a value of 0.75 with a wander distance of 3 shifts the
        // aim 1.5 to the target's right.
        aimPoint += aim->right() * ((2 * Noise(m_LateralWanderSpeed) - 1) * m_LateralWanderDistance);
    }

    float accel = ThrottleFor(wanted, bike->currentSpeed);
    accel *= (1 - m_AccelWanderAmount) + Noise(m_AccelWanderSpeed) * m_AccelWanderAmount;

    Vector3 local = self->InverseTransformPoint(aimPoint);
    // Rolling backwards, the steer works the other way round.
    float signedSpeed = Vec3::Dot(velocity, self->forward()) < 0 ? -bike->currentSpeed : bike->currentSpeed;
    float steer = SteerToward(local, signedSpeed);
    // Brake is taken before LimitThrottle, which can raise a negative throttle to minimumSpeed and
    // would hide the wish to slow down.
    float brake = accel < 0 ? accel : 0.0f;
    accel = LimitThrottle(accel, tracker && tracker->isOut, Time::fixedDeltaTime());
    bike->Move(steer, accel, brake, brake);
    if (m_StopWhenTargetReached && Vec3::Magnitude(local) < m_ReachTargetThreshold) m_Driving = false;
}

void MotocrossAIController::OnCollisionStay(const Collision& collision) {
    Rigidbody* other = collision.rigidbody;
    if (!other || !other->gameObject()->GetComponent<MotocrossAIController>()) return;
    Transform* self = transform();
    Vector3 otherPosition = other->transform()->position();
    // Each step in contact renews the time, so avoidance ends kAvoidTime after the last touch.
    m_AvoidOtherCarTime = Time::time() + kAvoidTime;
    // Only a bike with the other one ahead of it halves its speed; the one in front keeps its
    // pace, which lets the two separate.
    m_AvoidOtherCarSlowdown =
        Vec3::Angle(self->forward(), otherPosition - self->position()) < 90 ? 0.5f : 1.0f;
    Vector3 local = self->InverseTransformPoint(otherPosition);
    // The offset points away from the other bike: one on the right gives a negative offset, which
    // moves the aim left.
    m_AvoidPathOffset = -m_LateralWanderDistance * Mathf::Sign(std::atan2(local.x, local.z));
}
