/*
 * Rewrites local scale, position and rotation in Update, so a value set elsewhere lasts only until
 * the next one.
 */
#include "ui/UpdatePosition.h"

#include "platform/Transform.h"
#include "platform/TypeRegistry.h"

namespace {
const bool registered = RegisterComponent<UpdatePosition>("UpdatePosition");
}

void UpdatePosition::Update() {
    Transform* t = transform();
    t->SetLocalScale(Vec3::one);
    t->SetLocalPosition(Vec3::zero);
    t->SetLocalEulerAngles(Vec3::zero);
}
