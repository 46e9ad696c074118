#pragma once
// An on-screen axis button whose axis follows the press smoothly: full value after 1/3 s of
// holding, back to 0 in 1/3 s after release. An automatic throttle ("Torque" under a scheme of 4
// or more) counts as always held. A bound input named by `holdAxis` (a key or a controller
// button) holds it as a finger would.
#include <string>
#include <tuple>

#include "bike/AxisButton.h"

class DpadAxisLerp : public AxisButton {
public:
    static constexpr float kRate = 3;  // axis units per second

    bool isAuto = false;
    float sign = 0;
    std::string holdAxis;  // empty: fingers and the mouse only

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    static constexpr auto fields() {
        return std::tuple_cat(AxisButton::fields(), std::tuple{field("isAuto", &DpadAxisLerp::isAuto),
                                                               field("sign", &DpadAxisLerp::sign),
                                                               field("holdAxis", &DpadAxisLerp::holdAxis)});
    }

protected:
    void OnPress() override { sign = 1; }
    void OnRelease() override { sign = 0; }
};
