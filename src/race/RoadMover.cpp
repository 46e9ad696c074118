/*
 * Tests the gap from point to target each frame and rewrites only z: a target at z 200 puts the
 * piece at 293.
 */
#include "race/RoadMover.h"

namespace {
const bool registered = RegisterComponent<RoadMover>("RoadMover");
}

void RoadMover::Update() {
    if (!point || !target) return;
    if (Vec3::Distance(point->position(), target->position()) >= kReach) return;
    const Vector3 p = transform()->position();
    transform()->SetPosition({p.x, p.y, target->position().z + kAhead});
}
