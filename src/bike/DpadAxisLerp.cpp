/*
 * Moves the axis each frame toward a target set by press, bound input or automatic throttle.
 */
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
    // Decided on enabling, so a scheme changed while the button shows counts from the next
    // enabling.
    isAuto = StaticData::Controller() >= kFirstAutoThrottleScheme && AxisName == "Torque";
    AxisButton::OnEnable();
}

void DpadAxisLerp::OnDisable() {
    AxisButton::OnDisable();
    Publish(0);  // a button shown again starts from rest
}

void DpadAxisLerp::Update() {
    if (!holdAxis.empty()) Hold(Input::GetAxis(holdAxis) > 0.5f);
    // Set every frame after Hold, so a release cannot close the throttle.
    if (isAuto) sign = 1;
    Publish(Mathf::MoveTowards(CurrentValue(), AxisMultiplier * sign, kRate * Time::deltaTime()));
}
