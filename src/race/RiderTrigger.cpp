#include "race/RiderTrigger.h"

#include "bike/MotocrossController.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "state/GameLayers.h"

namespace {
const bool registered = RegisterComponent<RiderTrigger>("RiderTrigger");

/// The object a collider moves with: its rigid body's, or the top of its hierarchy when static.
GameObject* RootObject(const Collider* c) {
    if (Rigidbody* rb = c->attachedRigidbody()) return rb->gameObject();
    return c->transform()->root()->gameObject();
}
}  // namespace

void RiderTrigger::Start() {
    if (!controller) controller = GetComponentInParent<MotocrossController>();
    if (auto* own = GetComponent<Collider>()) own->isTrigger = true;
}

void RiderTrigger::OnTriggerEnter(Collider* other) {
    MotocrossController* bike = controller.get();
    // Another rider's sensor brushing this one is no blow.
    if (!other || other->isTrigger || !bike) return;
    GameObject* root = RootObject(other);
    if (root->layer != Layers::Bike || root == bike->gameObject() || bike->isFalling) return;
    Log("Rider of " + bike->gameObject()->name + " hit by " + root->name);
    bike->SetupBody(true);
    if (auto* own = GetComponent<Collider>()) own->SetEnabled(false);
    SetEnabled(false);
}
