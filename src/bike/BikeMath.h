#pragma once
// The bike's rules as plain functions of their inputs, so that each can be checked on its own.
#include "platform/Mathf.h"

struct BikeMath {
    static float SpeedMph(const Vector3& velocity) { return Vec3::Magnitude(velocity) * Mathf::MpsToMph; }

    /// Full torque at standstill, falling linearly to minTorque at fadeSpeed (mph).
    static float TorqueCurve(float speedMph, float minTorque, float maxTorque, float fadeSpeed) {
        return minTorque + (1 - Mathf::InverseLerp(0, fadeSpeed, speedMph)) * (maxTorque - minTorque);
    }

    /// Keeps a steer request near the route's suggestion: straight ahead is always allowed, and the
    /// window is wider on the side the request already lies.
    static float RouteCorridor(float request, float suggestion) {
        float w = suggestion < request ? 1.0f : 0.5f;
        return Mathf::Clamp(request, Mathf::Clamp(suggestion - w, -1.0f, 0.0f),
                            Mathf::Clamp(suggestion + w, 0.0f, 1.0f));
    }

    /// 0 on a straight route, 1 in a sharp bend.
    static float RouteBend(float realDot) { return Mathf::InverseLerp(0.95f, 0.3f, realDot); }

    /// A human rider's brake cuts the motor; the AI may brake and drive at once.
    static float DriveTorque(float throttle, float torquePerThrottle, bool isAI, float brake) {
        return (isAI || brake == 0) ? throttle * torquePerThrottle : 0.0f;
    }

    static bool IsWheelCrash(float contactForce, float threshold) { return contactForce >= threshold; }

    /// The velocity cut to the cap (mph), direction kept.
    static Vector3 CapSpeed(const Vector3& velocity, float maxSpeedMph) {
        if (SpeedMph(velocity) <= maxSpeedMph) return velocity;
        return Vec3::Normalize(velocity) * (maxSpeedMph / Mathf::MpsToMph);
    }

    /// Handlebar angle: the steer on the ground; swung the other way in the air, fully from 9 m.
    static float HandlebarTarget(float angle, bool onGround, float distanceToGround) {
        return onGround ? angle : -angle * Mathf::InverseLerp(3, 9, distanceToGround);
    }

    /// Roll (degrees) on the ground: grows with speed up to fullLeanSpeed; right steer rolls right.
    static float GroundLean(float speedMph, float angle, float fullLeanSpeed, float maxTurnAngle) {
        return -Mathf::InverseLerp(0, fullLeanSpeed, speedMph) * angle * maxTurnAngle;
    }

    /// Euler target in the air: level on the held heading below 1 m, full control from 4 m.
    static Vector3 AirTarget(float distanceToGround, float lean, float angle, float heldYaw,
                             float maxRotationOnAir, float maxZRotationOnAir) {
        float h = Mathf::InverseLerp(1, 4, distanceToGround);
        return {h * lean * maxRotationOnAir, heldYaw + h * angle * maxRotationOnAir,
                -h * angle * maxZRotationOnAir};
    }

    /// Forward speed limit (m/s) while steering.
    static float TurnSpeedLimit(float angle, float baseSpeedMph, float fullLeanSpeed) {
        return (baseSpeedMph - (fullLeanSpeed - 5) * Mathf::Abs(angle)) / Mathf::MpsToMph;
    }

    /// Local velocity the turn-speed limit aims at: cut to the limit when steering too fast, else a small
    /// push on the ground that fades toward the top speed.
    static Vector3 TurnSpeedTarget(const Vector3& localVelocity, float angle, float limit, bool bothGrounded,
                                   float dt, float speedMph, float maxSpeedMph) {
        Vector3 target = localVelocity;
        if (angle != 0 && target.z > limit)
            target.z = limit;
        else if (bothGrounded)
            target.z += dt * 3 * (1 - Mathf::InverseLerp(0, maxSpeedMph, speedMph));
        return target;
    }

    /// Yaw rate (rad/s) the yaw-rate manager holds under throttle; off the track it turns at full rate.
    static float ThrottleYawRate(float throttle, bool offTrack, float angle, float maxAngularY) {
        float t = offTrack ? 1.0f : throttle;
        return Mathf::InverseLerp(0, 0.2f, t) * maxAngularY * angle;
    }

    /// Rear-wheel rolling brake while coasting with no brake request.
    static float RollingBrake(float speedMph, bool frontGrounded, float pitchDegrees, float brakeTorque) {
        float factor = speedMph > 15 ? 0.1f : 0.01f;
        if (!(frontGrounded || pitchDegrees > 20)) factor = 0;
        return speedMph > 0.2f ? factor * brakeTorque : 0.0f;
    }

    // ---- engine sound ----

    /// Mph per gear: the whole-number top speed shared out over the gears above the first.
    static int GearLength(float maxSpeedMph, int gearRows) {
        int gears = gearRows - 1;
        int length = gears > 0 ? int(maxSpeedMph) / gears : int(maxSpeedMph);
        return length > 0 ? length : 1;
    }

    /// The gear for a speed, never above maxGear.
    static int GearForSpeed(float speedMph, int gearLength, int maxGear) {
        int gear = Mathf::FloorToInt(Mathf::Max(speedMph, 0.0f) / float(gearLength > 0 ? gearLength : 1));
        return gear < maxGear ? gear : (maxGear > 0 ? maxGear : 0);
    }

    /// Pitch in a gear: its top value at its top speed, in proportion below.
    static float GearPitch(float speedMph, float gearMaxSpeed, float gearMaxValue) {
        return gearMaxSpeed > 0 ? speedMph / gearMaxSpeed * gearMaxValue : gearMaxValue;
    }

    /// The rev burst's moment: off the ground by over 1 m and moving over 3 mph.
    static bool IsTakeOff(float distanceToGround, float speedMph) { return distanceToGround > 1 && speedMph > 3; }

    /// The engine screams for up to 0.3 s of a high, fast jump with the front wheel off the ground.
    static bool IsJumpScream(bool frontGrounded, float airTimer, float distanceToGround, float speedMph) {
        return !frontGrounded && airTimer < 0.3f && distanceToGround > 4 && speedMph > 10;
    }
};
