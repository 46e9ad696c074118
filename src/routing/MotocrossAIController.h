#pragma once
#include <tuple>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Transform.h"

class MotocrossController;
class MotocrossWaypointTracker;
class Rigidbody;

enum class BrakeCondition : int { NeverBrake = 0, TargetDirectionDifference = 1, TargetDistance = 2 };

/// Computer rider: each physics step picks throttle, steer and brake toward the tracker's look-ahead
/// target, slows where caution is called for, wanders a little, and gives way to bikes it touches.
class MotocrossAIController : public Component {
public:
    float m_CautiousSpeedFactor = 0.05f;         // share of full speed when fully cautious
    float m_CautiousMaxAngle = 50;               // degrees of turn or spin that give full caution
    float m_CautiousMaxDistance = 10;            // metres to the target beyond which it gives no caution
    float m_CautiousAngularVelocityFactor = 30;  // spin (rad/s) to the angle scale
    float m_SteerSensitivity = 0.05f;            // steer per degree
    float m_AccelSensitivity = 0.04f;            // throttle per mph short
    float m_BrakeSensitivity = 1;                // negative throttle per mph over
    float m_LateralWanderDistance = 3;           // metres
    float m_LateralWanderSpeed = 0.1f;
    float m_AccelWanderAmount = 0.1f;
    float m_AccelWanderSpeed = 0.1f;
    BrakeCondition m_BrakeCondition = BrakeCondition::NeverBrake;
    bool m_Driving = false;
    bool m_StopWhenTargetReached = false;
    float m_ReachTargetThreshold = 2;
    bool isRandomValue = true;

    Transform* GetTarget() const { return m_Target.get(); }
    void SetTargetTransform(Transform* t) { m_Target = t; }
    bool JustOutTrack() const { return justOutTrack; }
    void SetJustOutTrack(bool v) { justOutTrack = v; }
    float MinimumSpeed() const { return minimumSpeed; }
    void SetMinimumSpeed(float v) { minimumSpeed = v; }

    /// Starts driving toward `target`.
    void SetTarget(Transform* target);

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionStay(const Collision& collision) override;

    // The driving rules, as plain functions.
    struct Caution {
        float spin;              // |angular velocity| times the spin factor
        float distanceToTarget;  // metres
        float angleToTarget;     // degrees between the target's forward and the heading
    };
    float WantedSpeed(float maxSpeed, const Caution& caution) const;
    /// Throttle from the speed shortfall, before the wander.
    float ThrottleFor(float wantedSpeed, float currentSpeed) const;
    /// Steer toward a point in the bike's own axes; reversed while rolling backwards.
    float SteerToward(const Vector3& localAim, float currentSpeed) const;
    /// The off-road limits on the throttle for this step (updates the recovery state).
    float LimitThrottle(float accel, bool trackerOut, float dt);

    static constexpr auto fields() {
        using T = MotocrossAIController;
        return std::tuple{field("m_CautiousSpeedFactor", &T::m_CautiousSpeedFactor),
                          field("m_CautiousMaxAngle", &T::m_CautiousMaxAngle),
                          field("m_CautiousMaxDistance", &T::m_CautiousMaxDistance),
                          field("m_CautiousAngularVelocityFactor", &T::m_CautiousAngularVelocityFactor),
                          field("m_SteerSensitivity", &T::m_SteerSensitivity),
                          field("m_AccelSensitivity", &T::m_AccelSensitivity),
                          field("m_BrakeSensitivity", &T::m_BrakeSensitivity),
                          field("m_LateralWanderDistance", &T::m_LateralWanderDistance),
                          field("m_LateralWanderSpeed", &T::m_LateralWanderSpeed),
                          field("m_AccelWanderAmount", &T::m_AccelWanderAmount),
                          field("m_AccelWanderSpeed", &T::m_AccelWanderSpeed),
                          field("m_BrakeCondition", &T::m_BrakeCondition),
                          field("m_Driving", &T::m_Driving),
                          field("m_StopWhenTargetReached", &T::m_StopWhenTargetReached),
                          field("m_ReachTargetThreshold", &T::m_ReachTargetThreshold),
                          field("isRandomValue", &T::isRandomValue),
                          field("m_Target", &T::m_Target),
                          field("MinimumSpeed", &T::minimumSpeed)};
    }

private:
    float Noise(float speed) const;

    Ref<Transform> m_Target;
    float m_RandomPerlin = 0;
    Ref<MotocrossController> m_CarController;
    Ref<MotocrossWaypointTracker> tracker;
    float m_AvoidOtherCarTime = 0;
    float m_AvoidOtherCarSlowdown = 0;
    float m_AvoidPathOffset = 0;
    Ref<Rigidbody> m_Rigidbody;
    float timerOut = 0;
    bool justOutTrack = false;
    float minimumSpeed = 0;
};
