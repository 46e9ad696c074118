#pragma once
// An on-screen button whose value is a virtual axis named `AxisName` (read through the input
// axes while the button is enabled; an empty name keeps the value to the button). Derived
// buttons decide how the value follows the press and hand it on with Publish.
#include <memory>
#include <string>
#include <tuple>

#include "platform/TypeRegistry.h"
#include "platform/controls/OnScreenButton.h"
#include "platform/controls/VirtualAxes.h"

class AxisButton : public OnScreenButton {
public:
    std::string AxisName;
    float AxisMultiplier = 1;  // the pressed value

    float CurrentValue() const { return value_; }

    void OnEnable() override;
    void OnDisable() override;

    static constexpr auto fields() {
        return std::tuple{field("AxisName", &AxisButton::AxisName),
                          field("AxisMultiplier", &AxisButton::AxisMultiplier)};
    }

protected:
    void Publish(float value);

private:
    float value_ = 0;
    std::unique_ptr<VirtualAxis> axis_;
};
