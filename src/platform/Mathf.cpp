/*
 * Implements the scalar, vector, quaternion and colour maths on top of GLM. The functions keep no
 * state; the damping functions instead carry their speed in a velocity reference that the caller
 * must keep between calls. Angles go in and out in degrees and are converted only around
 * trigonometric calls. Angle helpers build on Repeat, and the rotation builders on
 * Vec3::Normalize, whose zero result they turn into the identity rotation.
 */
#include "platform/Mathf.h"

#include <cmath>

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    // Returning the target itself ends the motion exactly, without overshoot: with a step of 3
    // towards 10, 0 gives 3 and 9 gives 10.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float Mathf::Repeat(float t, float length) {
    // floor, unlike truncation, wraps negatives upwards: -30 with length 360 gives -30 + 360 =
    // 330. The clamp catches rounding just outside the range. The length must be positive.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float Mathf::DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    // Takes the short way round: from 10 to 350 the difference 340 becomes -20. An exact half turn
    // stays +180.
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    float d = DeltaAngle(current, target);
    if (-maxDelta < d && d < maxDelta) return target;
    // The result is not wrapped: from 350 towards 10 with a step of 15, d is 20 and the result is
    // 365.
    return MoveTowards(current, current + d, maxDelta);
}

float Mathf::LerpAngle(float a, float b, float t) {
    float d = Repeat(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    // Also unwrapped: halfway from 350 to 10 is 360, not 0.
    return a + d * Clamp01(t);
}

float Mathf::PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    // Rises to length and falls back over a period of twice the length: t = 4 with length 3 gives
    // 3 - |4 - 3| = 2.
    return length - std::fabs(t - length);
}

float Mathf::SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // Eases in and out with 3t² - 2t³, whose slope is zero at both ends; t = 0.25 becomes 0.15625.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

// Follows the target like a critically damped spring, taking about smoothTime to get there. Pass
// the same velocity variable on each call, as it holds the motion's state.
float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                        float maxSpeed) {
    smoothTime = Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Approximates exp(-x) without calling it: x = 1 gives 0.3683 against 0.3679.
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float original = target;
    float maxChange = maxSpeed * smoothTime;
    change = Clamp(change, -maxChange, maxChange);
    // Aims at a nearer goal when the clamp cut the distance, which limits speed; the real goal
    // stays in original for the overshoot test.
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // True once the result has reached or passed the real goal from either side, so it snaps there
    // instead of oscillating.
    if ((original - current > 0.0f) == (out > original)) {
        out = original;
        velocity = (out - original) / deltaTime;
    }
    return out;
}

bool Mathf::Approximately(float a, float b) {
    // The tolerance grows with the larger magnitude, about 0.001 at 1000, and has a floor near
    // 9.5e-7 so that values around zero can still match.
    return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), 1.1920929e-7f * 8.0f);
}

float Mathf::Round(float v) { return std::nearbyint(v); }  // default rounding mode: halves to even
// A bare int cast truncates towards zero, turning -1.5 into -1; floor first gives -2.
int Mathf::FloorToInt(float v) { return int(std::floor(v)); }
int Mathf::CeilToInt(float v) { return int(std::ceil(v)); }

Vector3 Vec3::MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
    Vector3 d = target - current;
    float dist = glm::length(d);
    // The zero test matters for a negative maxDelta, where equal points would otherwise divide by
    // zero.
    if (dist <= maxDelta || dist == 0.0f) return target;
    return current + d / dist * maxDelta;
}

Vector3 Vec3::ClampMagnitude(const Vector3& v, float maxLength) {
    float sq = glm::dot(v, v);
    // Comparing squares saves the root for vectors already short enough. (3, 4, 0) limited to 2.5
    // becomes (1.5, 2, 0).
    if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
    return v;
}

Vector3 Vec3::Project(const Vector3& v, const Vector3& n) {
    float sq = glm::dot(n, n);
    if (sq < Mathf::Epsilon) return Vector3(0);
    // Dividing by the squared length lets n have a length other than 1. A zero n gives zero above,
    // so ProjectOnPlane then returns v unchanged.
    return n * glm::dot(v, n) / sq;
}

Vector3 Vec3::ProjectOnPlane(const Vector3& v, const Vector3& n) { return v - Project(v, n); }

float Vec3::Angle(const Vector3& from, const Vector3& to) {
    float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the cosine slightly past 1, where acos would return NaN.
    float d = Mathf::Clamp(glm::dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(d) * Mathf::Rad2Deg;
}

float Vec3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    float a = Angle(from, to);
    float s = glm::dot(axis, glm::cross(from, to));
    // From +z to +x about +y is +90. Parallel, opposite or in-plane-axis cases have s = 0 and stay
    // positive.
    return s < 0 ? -a : a;
}

Vector3 Vec3::Slerp(const Vector3& a, const Vector3& b, float t) {
    t = Mathf::Clamp01(t);
    float la = glm::length(a), lb = glm::length(b);
    // A near-zero vector has no usable direction, so the blend is linear.
    if (la < 1e-6f || lb < 1e-6f) return LerpUnclamped(a, b, t);
    Vector3 na = a / la, nb = b / lb;
    float angle = Angle(na, nb) * Mathf::Deg2Rad;
    if (angle < 1e-5f) return LerpUnclamped(a, b, t);
    Vector3 axis = glm::cross(na, nb);
    if (glm::length(axis) < 1e-6f)
        axis = glm::abs(na.x) < 0.9f ? glm::cross(na, Vec3::right) : glm::cross(na, Vec3::up);
    Quaternion q = glm::angleAxis(angle * t, glm::normalize(axis));
    // Direction and length blend separately: lengths 1 and 3 give 2 halfway.
    return (q * na) * Mathf::LerpUnclamped(la, lb, t);
}

Vector3 Vec3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                         float deltaTime, float maxSpeed) {
    // Each axis is damped alone, so maxSpeed limits each component and a diagonal move can be
    // faster.
    return {Mathf::SmoothDamp(current.x, target.x, velocity.x, smoothTime, deltaTime, maxSpeed),
            Mathf::SmoothDamp(current.y, target.y, velocity.y, smoothTime, deltaTime, maxSpeed),
            Mathf::SmoothDamp(current.z, target.z, velocity.z, smoothTime, deltaTime, maxSpeed)};
}

Quaternion Quat::AngleAxis(float degrees, const Vector3& axis) {
    Vector3 n = Vec3::Normalize(axis);
    if (n == Vector3(0)) return Identity();
    return glm::angleAxis(degrees * Mathf::Deg2Rad, n);
}

Quaternion Quat::Euler(float x, float y, float z) {
    // z first, then x, then y: q = qy * qx * qz
    return AngleAxis(y, Vec3::up) * AngleAxis(x, Vec3::right) * AngleAxis(z, Vec3::forward);
}

static float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    // Adding 360 to a tiny negative remainder can round to 360 itself, which must become 0.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

Vector3 Quat::EulerAngles(const Quaternion& qin) {
    // A quaternion of another length would scale the matrix and distort the sine read from it.
    Quaternion q = glm::normalize(qin);
    // Rotation matrix of y*x*z: element m12 (row 1, col 2) = -sin(x)
    glm::mat3 m = glm::mat3_cast(q);  // column-major: m[col][row]
    float sx = -m[2][1];
    float x, y, z;
    if (sx > 0.99999f) {
        x = Mathf::PI / 2;
        y = std::atan2(m[0][2], m[0][0]);
        z = 0;
    } else if (sx < -0.99999f) {
        x = -Mathf::PI / 2;
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    } else {
        x = std::asin(Mathf::Clamp(sx, -1.0f, 1.0f));
        // Both arguments share the factor cos(x), positive in this branch, so it cancels out in
        // atan2; the same holds for z.
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    }
    return {Wrap360(x * Mathf::Rad2Deg), Wrap360(y * Mathf::Rad2Deg), Wrap360(z * Mathf::Rad2Deg)};
}

Quaternion Quat::LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = Vec3::Normalize(forward);
    if (f == Vector3(0)) return Identity();
    Vector3 r = glm::cross(up, f);
    // An up vector parallel to f leaves no right axis to derive, so the turn goes straight from +z
    // to f.
    if (glm::length(r) < 1e-6f) return FromToRotation(Vec3::forward, f);
    r = glm::normalize(r);
    Vector3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

Quaternion Quat::FromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 a = Vec3::Normalize(from), b = Vec3::Normalize(to);
    if (a == Vector3(0) || b == Vector3(0)) return Identity();
    float d = glm::dot(a, b);
    if (d > 0.999999f) return Identity();
    if (d < -0.999999f) {
        // Opposite directions make both 1 + d and the cross product vanish, so a half turn about
        // some perpendicular axis is used; the second choice covers a along x.
        Vector3 axis = glm::cross(Vec3::right, a);
        if (glm::length(axis) < 1e-6f) axis = glm::cross(Vec3::up, a);
        return glm::angleAxis(Mathf::PI, glm::normalize(axis));
    }
    Vector3 c = glm::cross(a, b);
    // Normalising (1 + d, cross) yields the half-angle quaternion without trigonometry: +z to +x
    // gives (1, 0, 1, 0) before scaling, 90 degrees about +y.
    return glm::normalize(Quaternion(1.0f + d, c.x, c.y, c.z));
}

Quaternion Quat::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    // q and -q are the same rotation; flipping b's sign makes the blend take the shorter arc.
    Quaternion bb = glm::dot(a, b) < 0 ? -b : b;
    return Normalize(Quaternion(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t,
                                a.z + (bb.z - a.z) * t));
}

Quaternion Quat::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quat::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return glm::slerp(a, b, Mathf::Clamp01(t));
}

float Quat::Angle(const Quaternion& a, const Quaternion& b) {
    float d = std::fabs(glm::dot(a, b));
    // The absolute value treats q and -q alike. Differences below about 0.16 degrees read as 0,
    // which makes RotateTowards finish on its target.
    return d > 0.999999f ? 0.0f : std::acos(Mathf::Min(d, 1.0f)) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quat::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // Turns the step into a fraction of the arc, 30 of 90 degrees being a third; the cap at 1
    // prevents overshoot.
    return glm::slerp(from, to, Mathf::Min(1.0f, maxDegrees / angle));
}

Color Color::Lerp(const Color& x, const Color& y, float t) {
    t = Mathf::Clamp01(t);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}
