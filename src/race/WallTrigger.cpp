/*
 * Filters what enters the trigger by tag, then searches up from the collider for a waypoint
 * tracker and has it respawn; a tagged collider without a tracker is ignored.
 */
#include "race/WallTrigger.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/physics/Collider.h"
#include "routing/MotocrossWaypointTracker.h"

namespace {
const bool registered = RegisterComponent<WallTrigger>("WallTrigger");
}

void WallTrigger::OnTriggerEnter(Collider* other) {
    if (!other || !other->CompareTag(targetName)) return;
    auto* tracker = other->GetComponentInParent<MotocrossWaypointTracker>();
    if (!tracker) return;
    Log("Wall puts back " + tracker->gameObject()->name);
    tracker->RespawnFromWall();
}
