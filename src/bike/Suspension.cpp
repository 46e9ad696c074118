#include "bike/Suspension.h"

namespace {
const bool registered = RegisterComponent<Suspension>("Suspension");
}

void Suspension::LateUpdate() {
    if (!target) return;
    // Up taken from the bike, so a leaning bike's parts do not roll about their own axis.
    Transform* parent = transform()->parent();
    transform()->LookAt(target->position(), parent ? parent->up() : Vec3::up);
}
