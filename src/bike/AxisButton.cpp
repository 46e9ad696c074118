/*
 * Registers a virtual axis while the button is enabled and passes published values to it.
 */
#include "bike/AxisButton.h"

void AxisButton::OnEnable() {
    if (AxisName.empty()) return;
    // Made once: later AxisName changes don't rename it.
    if (!axis_) axis_ = std::make_unique<VirtualAxis>(AxisName);
    VirtualAxes::Register(*axis_);
}

void AxisButton::OnDisable() {
    OnScreenButton::OnDisable();
    if (axis_) VirtualAxes::Unregister(*axis_);
}

void AxisButton::Publish(float value) {
    value_ = value;
    if (axis_) axis_->Update(value);
}
