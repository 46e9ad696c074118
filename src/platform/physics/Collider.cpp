/*
 * Ties a collider's component callbacks to the current physics world: enabling adds it, disabling
 * or destroying removes it. A non-null slot marks it as registered, and queries go to the world
 * only then.
 */
#include "platform/physics/Collider.h"

#include "platform/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

Collider::Collider() = default;
Collider::~Collider() = default;

// A registered collider asks the world. Otherwise the search climbs from its own object to the
// root and takes the first enabled body, so a disabled one is passed over in favour of one higher
// up.
Rigidbody* Collider::attachedRigidbody() const {
    if (PhysicsWorld* w = slot_ ? PhysicsWorld::Current() : nullptr) return w->AttachedBody(this);
    if (!gameObject()) return nullptr;
    for (Transform* t = transform(); t; t = t->parent())
        for (Rigidbody* rb : t->gameObject()->GetComponents<Rigidbody>())
            if (rb->enabled()) return rb;
    return nullptr;
}

Bounds Collider::bounds() const {
    PhysicsWorld* w = slot_ ? PhysicsWorld::Current() : nullptr;
    return w ? w->ColliderBounds(this) : Bounds{};
}

void Collider::Refresh() {
    if (PhysicsWorld* w = slot_ ? PhysicsWorld::Current() : nullptr) w->ColliderChanged(this);
}

void Collider::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->AddCollider(this);
}

void Collider::OnDisable() {
    if (!slot_) return;
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->RemoveCollider(this);
}

void Collider::OnDestroy() { OnDisable(); }
