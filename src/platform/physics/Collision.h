#pragma once
// What a component learns about a contact in OnCollisionEnter/Stay/Exit.
#include <vector>

#include "platform/Mathf.h"

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct ContactPoint {
    Vector3 point{0};
    /// Unit normal pointing out of the other collider, toward the receiver.
    Vector3 normal{0};
    /// Negative when the shapes overlap (metres).
    float separation = 0;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

/// One touching pair of colliders, seen from the receiving side. Valid during the callback only.
struct Collision {
    /// The other side of the contact.
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // null when the other collider is static
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    /// The receiver's own collider.
    Collider* thisCollider = nullptr;
    std::vector<ContactPoint> contacts;
    /// Velocity of the other side minus the receiver's at the contact (m/s).
    Vector3 relativeVelocity{0};
    /// Total impulse the contact applied to the receiver during the last step (N s).
    Vector3 impulse{0};

    int contactCount() const { return int(contacts.size()); }
    ContactPoint GetContact(int i) const {
        return (i >= 0 && i < contactCount()) ? contacts[size_t(i)] : ContactPoint{};
    }
};
