/*
 * Recomputes its object's place outright in each LateUpdate, without easing, from the followed
 * transform's position and axes and two offsets; with nothing to follow, the object stays where it
 * is.
 */
#include "cameras/FollowObject.h"

namespace {
const bool registered = RegisterComponent<FollowObject>("FollowObject");
}

void FollowObject::Awake() { instance = this; }

void FollowObject::LateUpdate() {
    const Transform* followed = ObjectToFollow.get();
    if (!followed) return;
    const Vector3 position = followed->position() + WorldOffset + followed->right() * LocalOffset.x +
                             followed->up() * LocalOffset.y + followed->forward() * LocalOffset.z;
    if (MatchRotation)
        transform()->SetPositionAndRotation(position, followed->localRotation());
    else
        transform()->SetPosition(position);
}
