/*
 * Rides the bike of rider 0 by turning the route ahead into arrow-key states. DrivePlayer fetches
 * the bike, tracker and route, Decide picks the presses, Press holds them as keys, and only then
 * are the keyboard axes fed. The one thing remembered between frames is steer_, which keeps a
 * steer press going until the bike nearly points at its aim.
 */
#include "race/KeyboardDriver.h"

#include <cmath>

#include "bike/MotocrossController.h"
#include "platform/Input.h"
#include "race/MotocrossRaceManager.h"
#include "race/MotocrossUserInfo.h"
#include "routing/MotocrossWaypoint.h"
#include "routing/MotocrossWaypointTracker.h"

namespace {
constexpr float kMph = 2.2369363f;
constexpr float kLookAheadMin = 7;         // metres
constexpr float kLookAheadPerMps = 0.55f;  // extra metres per m/s
constexpr float kSteerOn = 4;              // degrees off the aim that start a steer press
constexpr float kSteerOff = 1.5f;          // degrees at which a steer press ends
constexpr float kBendLookAhead = 30;       // metres ahead where the rider judges the bend

// Positive when the point lies to the right, which matches the sign of a steer press; height is
// ignored.
float SignedAngleTo(const Transform& from, const Vector3& point) {
    const Vector3 local = from.InverseTransformPoint(point);
    return std::atan2(local.x, local.z) * Mathf::Rad2Deg;
}

// Directions are flattened first, so a climb or drop does not count as a bend.
float BendAngle(const MotocrossWaypoint& route, float progress) {
    const Vector3 a = route.GetRoutePoint(progress).direction;
    const Vector3 b = route.GetRoutePoint(progress + kBendLookAhead).direction;
    return Vec3::Angle(Vector3(a.x, 0, a.z), Vector3(b.x, 0, b.z));
}
}  // namespace

KeyboardPresses KeyboardDriver::Decide(const MotocrossController& bike,
                                       const MotocrossWaypointTracker& tracker,
                                       const MotocrossWaypoint& route) {
    KeyboardPresses p;
    if (!bike.isStarted || bike.IsBroken || bike.isFalling) {
        steer_ = 0;
        return p;
    }
    // currentSpeed is in mph while the look-ahead works in m/s: about 44.7 mph is 20 m/s, which
    // puts the aim 7 + 11 = 18 m ahead.
    const float speedMps = bike.currentSpeed / kMph;
    const float progress = tracker.Progress();
    const Vector3 aim = route.GetRoutePoint(progress + kLookAheadMin + speedMps * kLookAheadPerMps).position;
    const float angle = SignedAngleTo(*bike.transform(), aim);

    // Starting at 4 degrees but ending at 1.5 stops the key from flickering. Multiplying by steer_
    // makes an overshoot negative, so steering right at -5 degrees is released here and becomes a
    // left press on the next line.
    if (steer_ != 0 && angle * float(steer_) < kSteerOff) steer_ = 0;
    if (steer_ == 0 && std::fabs(angle) > kSteerOn) steer_ = angle > 0 ? 1 : -1;
    p.steer = steer_;

    // A bend of b degrees over the next stretch is taken at about 95 - b mph; far off the aim,
    // slow down whatever the bend.
    const float bend = BendAngle(route, progress);
    // With a 40 degree bend and 10 degrees off the aim this gives 55 - 6 = 49: throttle below 49,
    // coasting up to 61, brake above.
    const float safeSpeed = std::fmax(28.0f, 95.0f - bend) - std::fabs(angle) * 0.6f;
    p.throttle = bike.currentSpeed < safeSpeed;
    p.brake = bike.currentSpeed > safeSpeed + 12 || (std::fabs(angle) > 55 && bike.currentSpeed > 20);
    // The off-aim brake can fire below safeSpeed: 60 degrees off on a straight, 30 mph is under 59
    // yet brakes.
    if (p.brake) p.throttle = false;
    return p;
}

void KeyboardDriver::Press(const KeyboardPresses& p) {
    Input::SetKey(Key::Left, p.steer < 0);
    Input::SetKey(Key::Right, p.steer > 0);
    Input::SetKey(Key::Up, p.throttle);
    Input::SetKey(Key::Down, p.brake);
}

void KeyboardDriver::DrivePlayer(MotocrossRaceManager* race) {
    MotocrossUserInfo* player = race ? race->RecordOf(0) : nullptr;
    auto* bike = player ? player->GetComponent<MotocrossController>() : nullptr;
    auto* tracker = player ? player->GetComponent<MotocrossWaypointTracker>() : nullptr;
    auto* route = player ? player->GetComponent<MotocrossWaypoint>() : nullptr;
    // The default presses release all four keys, so none stays held when the race, the player or a
    // component is absent.
    KeyboardPresses presses;
    if (bike && tracker && route) presses = Decide(*bike, *tracker, *route);
    Press(presses);
    Input::FeedKeyboardAxes();
}
