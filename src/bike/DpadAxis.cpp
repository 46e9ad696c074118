#include "bike/DpadAxis.h"

#include <cmath>

#include "platform/Mathf.h"
#include "platform/Time.h"

namespace {
const bool registered = RegisterComponent<DpadAxis>("DpadAxis");
}

void DpadAxis::OnEnable() {
    AxisButton::OnEnable();
    // At rest the ramp heads for rest too, so the first press climbs from there.
    if (!IsPressed()) time = AxisNeutral < 0 ? std::fabs(time) : -std::fabs(time);
}

void DpadAxis::OnPress() {
    target = Mathf::Clamp(AxisMultiplier, -1.0f, 1.0f);
    time = target >= 0 ? std::fabs(time) : -std::fabs(time);
}

void DpadAxis::OnRelease() {
    time = -time;
    if (AxisNeutral < 0) time = std::fabs(time);
    target = 0;
}

void DpadAxis::Update() {
    if (target < 0) {
        // The negative value becomes the rest. The ramp position is moved so that the axis goes
        // on from where it stands: from rest the first press then ramps too, instead of jumping.
        if (target != AxisNeutral) timer = Mathf::Clamp01(1 - CurrentValue() / target);
        AxisNeutral = target;
        target = 0;
    }
    Publish(Mathf::Lerp(AxisNeutral, target, timer));
    timer = Mathf::Clamp01(timer + time * Time::deltaTime());
}
