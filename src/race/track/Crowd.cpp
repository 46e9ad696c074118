#include "race/track/Crowd.h"

#include <cmath>

#include "platform/Time.h"

namespace {
const bool registered = RegisterComponent<Crowd>("Crowd");
}  // namespace

void Crowd::Update() {
    const float t = Time::time();
    for (size_t i = 0; i < groups.size(); ++i) {
        Transform* group = groups[i].get();
        if (!group) continue;
        // Uneven paces and phases: the groups never line up for long.
        const float k = float(i);
        const float bob = std::max(0.0f, std::sin(t * rate * (1 + 0.17f * k) + k * 2.1f));
        group->SetLocalPosition(Vector3(0, height * bob, 0));
    }
}
