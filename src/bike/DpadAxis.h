#pragma once
// An on-screen axis button that ramps its axis instead of jumping: a positive button rises to its
// value over 1/3 s of holding and drops to rest at once on release; a negative button makes its
// value the axis's rest and moves toward it while held and back toward 0 after release.
#include <memory>
#include <string>
#include <tuple>

#include "platform/TypeRegistry.h"
#include "platform/controls/OnScreenButton.h"
#include "platform/controls/VirtualAxes.h"

class DpadAxis : public OnScreenButton {
public:
    std::string AxisName;
    float AxisMultiplier = 1;  // the pressed value
    float time = 3;            // ramp per second; its sign gives the direction
    float timer = 0;           // ramp position, 0..1
    float target = 0;
    float AxisNeutral = 0;  // the rest value

    float CurrentValue() const { return value_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    static constexpr auto fields() {
        return std::tuple{field("AxisName", &DpadAxis::AxisName),
                          field("AxisMultiplier", &DpadAxis::AxisMultiplier), field("time", &DpadAxis::time),
                          field("timer", &DpadAxis::timer), field("target", &DpadAxis::target),
                          field("AxisNeutral", &DpadAxis::AxisNeutral)};
    }

protected:
    void OnPress() override;
    void OnRelease() override;

private:
    float value_ = 0;
    std::unique_ptr<VirtualAxis> axis_;
};
