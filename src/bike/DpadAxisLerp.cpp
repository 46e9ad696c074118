#include "bike/DpadAxisLerp.h"

#include "platform/Input.h"
#include "platform/Mathf.h"
#include "platform/Time.h"
#include "state/StaticData.h"

namespace {
const bool registered = RegisterComponent<DpadAxisLerp>("DpadAxisLerp");
constexpr int kFirstAutoThrottleScheme = 4;
}  // namespace

void DpadAxisLerp::OnEnable() {
    isAuto = StaticData::Controller() >= kFirstAutoThrottleScheme && AxisName == "Torque";
    if (AxisName.empty()) return;
    if (!axis_) axis_ = std::make_unique<VirtualAxis>(AxisName);
    VirtualAxes::Register(*axis_);
}

void DpadAxisLerp::OnDisable() {
    OnScreenButton::OnDisable();
    value_ = 0;
    if (axis_) VirtualAxes::Unregister(*axis_);
}

void DpadAxisLerp::Update() {
    if (!holdAxis.empty()) Hold(Input::GetAxis(holdAxis) > 0.5f);
    if (isAuto) sign = 1;
    value_ = Mathf::MoveTowards(value_, AxisMultiplier * sign, kRate * Time::deltaTime());
    if (axis_) axis_->Update(value_);
}
