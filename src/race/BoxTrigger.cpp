/*
 * Filters entering colliders by tag, then runs the bound callback and raises the event, in that
 * order.
 */
#include "race/BoxTrigger.h"

#include "platform/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace {
const bool registered = RegisterComponent<BoxTrigger>("BoxTrigger");
}

void BoxTrigger::OnTriggerEnter(Collider* other) {
    if (!other || !other->CompareTag(targetName) || isTriggered) return;
    // With `once` false the latch stays open for later entries; with it true, closing before the
    // callbacks also blocks repeats during them.
    isTriggered = once;
    // Without a bound action a once-trigger only raises its event.
    if (once && onTrigger2) {
        Rigidbody* rb = other->GetComponentInParent<Rigidbody>();
        onTrigger2(rb ? rb->velocity() : Vec3::zero);
    }
    onTrigger.Invoke();
}
