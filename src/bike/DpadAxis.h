#pragma once
// An on-screen axis button that ramps its axis instead of jumping: a positive button rises to its
// value over 1/3 s of holding and drops to rest at once on release; a negative button makes its
// value the axis's rest and moves toward it while held and back toward 0 after release.
#include <tuple>

#include "bike/AxisButton.h"

class DpadAxis : public AxisButton {
public:
    float time = 3;   // ramp per second; its sign gives the direction
    float timer = 0;  // ramp position, 0..1
    float target = 0;
    float AxisNeutral = 0;  // the rest value

    void OnEnable() override;
    void Update() override;

    static constexpr auto fields() {
        return std::tuple_cat(
            AxisButton::fields(),
            std::tuple{field("time", &DpadAxis::time), field("timer", &DpadAxis::timer),
                       field("target", &DpadAxis::target), field("AxisNeutral", &DpadAxis::AxisNeutral)});
    }

protected:
    void OnPress() override;
    void OnRelease() override;
};
