#pragma once
#include <tuple>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/TypeRegistry.h"
#include "platform/UIEvent.h"

class BezierSpline;
class CarWheelsRotator;

/// What a show bike does at an end of its curve.
enum class TravelMode : int { Once = 0, Loop = 1, PingPong = 2 };

/// A show bike (home screen, garage) that rides along a curve and brakes to a stop from
/// `breakProgress` on, its show wheels slowing with it.
class MotocrossCurveRide : public Component {
public:
    Ref<BezierSpline> spline;
    Ref<CarWheelsRotator> wheel;
    TravelMode travelMode = TravelMode::Once;
    float speed = 5;                  // along the curve, metres per second
    float speedBreak = 5;             // deceleration once braking, metres per second squared
    float breakProgress = 0;          // curve position (0..1) from which the bike brakes
    float progress = 0;               // curve position, 0..1
    float rotationLerpModifier = 10;  // per second, turning toward the curve's direction
    bool lookForward = true;
    UIEvent onPathCompleted;  // the bike has stopped, or reached an end of the curve

    // Run-time state.
    float maxSpeed = 0;  // `speed` when created
    bool isGoingForward = true;
    bool called = false;  // the stop has been announced
    bool onPathCompletedCalledAt1 = false;
    bool onPathCompletedCalledAt0 = false;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    static constexpr auto fields() {
        using T = MotocrossCurveRide;
        return std::tuple{
            field("spline", &T::spline),           field("wheel", &T::wheel),
            field("travelMode", &T::travelMode),   field("speed", &T::speed),
            field("speedBreak", &T::speedBreak),   field("breakProgress", &T::breakProgress),
            field("progress", &T::progress),       field("rotationLerpModifier", &T::rotationLerpModifier),
            field("lookForward", &T::lookForward), field("onPathCompleted", &T::onPathCompleted)};
    }

private:
    void Brake(float dt);
    /// The far end when moving forward, the start otherwise.
    void HandleEnd(bool movingForward);
};
