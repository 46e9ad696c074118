#include "race/WallTrigger.h"

#include "platform/GameObject.h"
#include "platform/physics/Collider.h"
#include "routing/MotocrossWaypointTracker.h"

namespace {
const bool registered = RegisterComponent<WallTrigger>("WallTrigger");
}

void WallTrigger::OnTriggerEnter(Collider* other) {
    if (!other || !other->CompareTag(targetName)) return;
    if (auto* tracker = other->GetComponentInParent<MotocrossWaypointTracker>()) tracker->RespawnFromWall();
}
