/*
 * Gives the GLM types their project names and groups helpers for them in structs that serve as
 * namespaces: Mathf for scalars, Vec3 for vectors and Quat for rotations. Only Color holds data.
 * Short operations are inline here and the longer ones are defined in Mathf.cpp. Vec3 and Quat
 * build on Mathf's clamping and constants, so Mathf has to be declared before them.
 */
#pragma once
// Vector, rotation and scalar helpers with the meanings the game code relies on.
// World axes: +x right, +y up, +z forward. A positive rotation about +y turns +z toward +x.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

struct Mathf {
    static constexpr float PI = 3.14159265358979f;
    // Multiply degrees by this before a GLM or standard trigonometric call, which work in radians.
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    // The smallest normal float, not the rounding step near 1: adding it to 1 leaves 1. It serves
    // as a test for practically zero; use Approximately to compare computed values.
    static constexpr float Epsilon = 1.17549435e-38f;
    // A compiler builtin of GCC and Clang that is usable in a constant expression. As the default
    // maxSpeed it makes SmoothDamp's distance clamp ineffective.
    static constexpr float Infinity = __builtin_huge_valf();
    static constexpr float MpsToMph = 2.2369363f;

    // Expects lo <= hi. A NaN fails both comparisons and comes back unchanged, so clamping does
    // not filter it out.
    static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
    // Weights outside 0..1 stop at the ends: from 10 to 20, a weight of 1.5 gives 20, where
    // LerpUnclamped gives 25.
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    /// 0 when a == b.
    static float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
    static float MoveTowards(float current, float target, float maxDelta);
    static float MoveTowardsAngle(float current, float target, float maxDelta);
    static float DeltaAngle(float current, float target);
    static float LerpAngle(float a, float b, float t);
    static float Repeat(float t, float length);
    static float PingPong(float t, float length);
    static float SmoothStep(float from, float to, float t);
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                            float maxSpeed = Infinity);
    // Zero counts as positive, so the result is never 0 and can be used directly as a direction.
    static float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
    static float Abs(float v) { return v < 0 ? -v : v; }
    static float Min(float a, float b) { return a < b ? a : b; }
    static float Max(float a, float b) { return a > b ? a : b; }
    static bool Approximately(float a, float b);
    /// Rounds halves to the even whole number.
    static float Round(float v);
    // Inherits the rounding of halves to even: 2.5 gives 2 and 3.5 gives 4. The value must fit in
    // an int, since the cast is undefined otherwise.
    static int RoundToInt(float v) { return int(Round(v)); }
    static int FloorToInt(float v);
    static int CeilToInt(float v);
};

// Static helpers and axis constants for Vector3, which is an alias of a GLM type and so cannot
// take members of its own.
struct Vec3 {
    static constexpr Vector3 zero{0, 0, 0};
    static constexpr Vector3 one{1, 1, 1};
    static constexpr Vector3 up{0, 1, 0};
    static constexpr Vector3 down{0, -1, 0};
    static constexpr Vector3 right{1, 0, 0};
    static constexpr Vector3 left{-1, 0, 0};
    static constexpr Vector3 forward{0, 0, 1};
    static constexpr Vector3 back{0, 0, -1};

    static float Magnitude(const Vector3& v) { return glm::length(v); }
    // Avoids the square root; compare it with a squared distance, for example 25 for a radius of
    // 5.
    static float SqrMagnitude(const Vector3& v) { return glm::dot(v, v); }
    /// Zero for vectors too short to normalise.
    static Vector3 Normalize(const Vector3& v) {
        float m = glm::length(v);
        // The cutoff avoids dividing by zero and blowing up rounding noise. Callers must expect a
        // zero vector, as AngleAxis and LookRotation do by testing for it.
        return m > 1e-5f ? v / m : Vector3(0);
    }
    static float Dot(const Vector3& a, const Vector3& b) { return glm::dot(a, b); }
    static Vector3 Cross(const Vector3& a, const Vector3& b) { return glm::cross(a, b); }
    static float Distance(const Vector3& a, const Vector3& b) { return glm::length(a - b); }
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
        return a + (b - a) * Mathf::Clamp01(t);
    }
    // Weights beyond 0..1 extrapolate along the line; Slerp also falls back to this after clamping
    // its weight.
    static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta);
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength);
    static Vector3 Project(const Vector3& v, const Vector3& onNormal);
    static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
    /// Unsigned angle in degrees, 0..180.
    static float Angle(const Vector3& from, const Vector3& to);
    /// Angle in degrees, signed by the rotation axis.
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
    // GLM multiplies vectors component by component, so this is neither a dot nor a cross product.
    static Vector3 Scale(const Vector3& a, const Vector3& b) { return a * b; }
    static Vector3 Slerp(const Vector3& a, const Vector3& b, float t);
    static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                              float smoothTime, float deltaTime, float maxSpeed = Mathf::Infinity);
};

struct Quat {
    // The constructor takes w first, so this is w = 1 with a zero vector part.
    static Quaternion Identity() { return Quaternion(1, 0, 0, 0); }
    /// Degrees; applies z, then x, then y.
    static Quaternion Euler(float x, float y, float z);
    // Takes the same x, y, z layout in degrees that EulerAngles returns.
    static Quaternion Euler(const Vector3& e) { return Euler(e.x, e.y, e.z); }
    /// Degrees in 0..360, the inverse of Euler.
    static Vector3 EulerAngles(const Quaternion& q);
    static Quaternion AngleAxis(float degrees, const Vector3& axis);
    /// Rotation whose forward (+z) is `forward` and whose up is as close to `up` as possible.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vec3::up);
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
    /// Normalised linear blend, weight clamped to 0..1.
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
    // Also valid for a quaternion that is not of unit length, because GLM divides the conjugate by
    // the squared length; a zero quaternion has no inverse.
    static Quaternion Inverse(const Quaternion& q) { return glm::inverse(q); }
    static float Angle(const Quaternion& a, const Quaternion& b);
    // Near 1 or -1 means nearly the same rotation for unit quaternions, as q and -q turn alike.
    static float Dot(const Quaternion& a, const Quaternion& b) { return glm::dot(a, b); }
    static Quaternion Normalize(const Quaternion& q) {
        float l = glm::length(q);
        // Falls back to no rotation where dividing would give NaN, such as a blend whose parts
        // cancel out.
        return l > 1e-12f ? q / l : Identity();
    }
};

struct Color {
    // A default colour is opaque white, so multiplying by it changes nothing.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    // Exact comparison per channel; computed colours that differ by rounding are unequal.
    bool operator==(const Color&) const = default;
    static Color Lerp(const Color& x, const Color& y, float t);
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    // Black with zero alpha, so a Lerp from here to white passes through half-transparent grey.
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
};
