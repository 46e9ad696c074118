/*
 * Keeps the local pose as the source of truth and derives the world pose from it on demand.
 * Setters write local values and call MarkDirty, which flags the whole subtree; the next world
 * read runs UpdateWorld, which brings the parent up to date before this transform. World-space
 * setters first convert their input into the parent's space and store it as a local pose. The
 * matrix is a second cache with its own flag, built when asked for or when a scale above is not
 * uniform. Code that writes local fields directly must call MarkDirty afterwards.
 */
#include "platform/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/Engine.h"
#include "platform/GameObject.h"

// Stopping at a dirty node makes repeated setter calls between two reads cost one walk of the
// subtree. It relies on UpdateWorld cleaning parents before children, so that no clean transform
// sits below a dirty one.
void Transform::MarkDirty() {
    // A dirty transform's descendants are dirty too (they cannot be computed before it).
    if (dirty_) return;
    dirty_ = true;
    for (Transform* c : children_) c->MarkDirty();
}

static bool IsUniform(const Vector3& s) { return s.x == s.y && s.y == s.z; }

// Const because it changes just the mutable caches. It recurses up to the first clean ancestor,
// and the values are then worked out on the way back down.
void Transform::UpdateWorld() const {
    if (!dirty_) return;
    if (parent_) {
        parent_->UpdateWorld();
        worldRotation_ = Quat::Normalize(parent_->worldRotation_ * localRotation_);
        lossyScale_ = parent_->lossyScale_ * localScale_;
        // With one scale factor for all axes the offset needs no matrix. For example, an unrotated
        // parent at (10,0,0) with scale 2 puts a child at local (1,0,0) at (12,0,0). Rotation
        // mixed with unequal scales can shear, which a rotation and a scale vector cannot express,
        // so that case goes through the parent's full matrix.
        if (parent_->uniformChain_)
            worldPosition_ =
                parent_->worldPosition_ + parent_->worldRotation_ * (localPosition_ * parent_->lossyScale_.x);
        else
            worldPosition_ = Vector3(parent_->localToWorldMatrix() * Vector4(localPosition_, 1.0f));
        uniformChain_ = parent_->uniformChain_ && IsUniform(localScale_);
    } else {
        worldRotation_ = localRotation_;
        lossyScale_ = localScale_;
        worldPosition_ = localPosition_;
        uniformChain_ = IsUniform(localScale_);
    }
    // The matrix is only flagged here, so transforms that are asked just for position or rotation
    // never pay for building it.
    matrixDirty_ = true;
    dirty_ = false;
    // The counter is shared by all transforms, so no two recomputations get the same stamp. This
    // is what changeCount() returns.
    poseStamp_ = ++poseClock_;
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const Quaternion& q) {
    localRotation_ = Quat::Normalize(q);
    MarkDirty();
}
void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    MarkDirty();
}

// UpdateWorld has to come first: it is what sets matrixDirty_ after a change, so testing the flag
// before it could return an outdated matrix.
const Matrix4& Transform::localToWorldMatrix() const {
    UpdateWorld();
    if (matrixDirty_) {
        // Read right to left: a point is scaled, then rotated, then moved. The parent's matrix is
        // applied last.
        Matrix4 local = glm::translate(Matrix4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                        glm::scale(Matrix4(1), localScale_);
        localToWorld_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        matrixDirty_ = false;
    }
    return localToWorld_;
}
Matrix4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

void Transform::SetPosition(const Vector3& p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}
void Transform::SetRotation(const Quaternion& q) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}
// Stores both parts before a single MarkDirty. Both conversions depend on the parent alone, so
// neither is affected by the other's new value.
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    if (parent_) {
        localPosition_ = parent_->InverseTransformPoint(p);
        localRotation_ = Quat::Normalize(glm::inverse(parent_->rotation()) * q);
    } else {
        localPosition_ = p;
        localRotation_ = Quat::Normalize(q);
    }
    MarkDirty();
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    return Vector3(localToWorldMatrix() * Vector4(p, 1.0f));
}
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    // Unscaled chains (the common case) need no matrix inverse.
    Vector3 s = lossyScale();
    if (s == Vector3(1)) return glm::inverse(rotation()) * (p - position());
    return Vector3(worldToLocalMatrix() * Vector4(p, 1.0f));
}
Vector3 Transform::InverseTransformDirection(const Vector3& d) const { return glm::inverse(rotation()) * d; }
Vector3 Transform::TransformVector(const Vector3& v) const {
    // A fourth component of 0 leaves the translation out, whereas TransformPoint passes 1 to
    // include it.
    return Vector3(localToWorldMatrix() * Vector4(v, 0.0f));
}
Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    return Vector3(worldToLocalMatrix() * Vector4(v, 0.0f));
}

void Transform::Translate(const Vector3& d, bool worldSpace) {
    SetPosition(position() + (worldSpace ? d : TransformDirection(d)));
}

// Multiplying on the left turns about the world axes, on the right about the transform's own axes.
void Transform::Rotate(const Vector3& e, bool worldSpace) {
    Quaternion q = Quat::Euler(e);
    if (worldSpace)
        SetRotation(q * rotation());
    else
        SetLocalRotation(localRotation_ * q);
}

void Transform::Rotate(const Vector3& axis, float degrees, bool worldSpace) {
    Quaternion q = Quat::AngleAxis(degrees, axis);
    if (worldSpace)
        SetRotation(q * rotation());
    else
        SetLocalRotation(localRotation_ * q);
}

// Swings the offset from the point and turns the transform by the same amount. At (3,0,0), 180
// degrees about the y axis through (1,0,0) turns the offset (2,0,0) into (-2,0,0), giving the
// position (-1,0,0).
void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    Quaternion q = Quat::AngleAxis(degrees, axis);
    SetPositionAndRotation(point + q * (position() - point), q * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    Vector3 d = target - position();
    // A target closer than about 1e-6 units gives no usable direction, so the rotation stays as it
    // was.
    if (Vec3::SqrMagnitude(d) > 1e-12f) SetRotation(Quat::LookRotation(d, worldUp));
}
void Transform::LookAt(const Transform* target, const Vector3& worldUp) {
    if (target) LookAt(target->position(), worldUp);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

// An index out of range, such as the -1 from SetParent, appends. This only links the two: the
// caller must already have detached the child from its former parent and must mark it dirty
// afterwards.
void Transform::AttachChild(Transform* child, int index) {
    if (index < 0 || index > childCount()) index = childCount();
    children_.insert(children_.begin() + index, child);
    child->parent_ = this;
}

void Transform::DetachChild(Transform* child) {
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
    child->parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
    // The world pose has to be read before relinking, because these getters work through parent_.
    Vector3 p = position();
    Quaternion r = rotation();
    Vector3 s = lossyScale();
    if (parent_) parent_->DetachChild(this);
    if (newParent) newParent->AttachChild(this, -1);
    if (worldPositionStays) {
        if (newParent) {
            Vector3 ps = newParent->lossyScale();
            localPosition_ = newParent->InverseTransformPoint(p);
            localRotation_ = Quat::Normalize(glm::inverse(newParent->rotation()) * r);
            // Divides out the new parent's scale: world scale 6 under a parent of scale 2 becomes
            // local 3. An axis where the parent's scale is 0 keeps the world value, which avoids
            // dividing by zero.
            localScale_ = Vector3(ps.x != 0 ? s.x / ps.x : s.x, ps.y != 0 ? s.y / ps.y : s.y,
                                  ps.z != 0 ? s.z / ps.z : s.z);
        } else {
            localPosition_ = p;
            localRotation_ = r;
            localScale_ = s;
        }
    }
    MarkDirty();
    GameObject* go = gameObject();
    // The active state depends on the ancestors too, so it is worked out again for the new place:
    // an object under an inactive parent becomes inactive in the hierarchy even if its own flag is
    // on.
    bool parentActive = !newParent || newParent->gameObject()->activeInHierarchy();
    go->SetActiveInHierarchy(parentActive && go->activeSelf());
}

int Transform::GetSiblingIndex() const {
    if (!parent_) {
        Engine* e = gameObject()->world_;
        if (!e) return 0;
        // Roots have no shared child list, so the index counts the parentless objects that come
        // earlier in the engine's list.
        int i = 0;
        for (GameObject* g : e->Objects()) {
            if (g->transform()->parent_) continue;
            if (g == gameObject()) return i;
            ++i;
        }
        return 0;
    }
    auto& c = parent_->children_;
    return int(std::find(c.begin(), c.end(), this) - c.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& c = parent_->children_;
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
    // Clamped after the removal, so the index refers to the list without this transform. With
    // three children SetAsLastSibling passes 3, two remain, and 3 becomes 2, the end.
    index = std::clamp(index, 0, int(c.size()));
    c.insert(c.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(parent_->childCount());
}

Transform* Transform::Find(const std::string& path) const {
    size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->gameObject()->name != head) continue;
        if (slash == std::string::npos) return c;
        // Siblings may share a name, so a failed search below one match goes on to the next
        // instead of giving up.
        if (Transform* t = c->Find(path.substr(slash + 1))) return t;
    }
    return nullptr;
}

// A transform counts as a child of itself, which is how SetParent also refuses to make it its own
// parent.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

void Transform::DetachChildren() {
    // SetParent removes each child from children_, which would invalidate a loop running over the
    // member itself.
    auto copy = children_;
    for (Transform* c : copy) c->SetParent(nullptr, true);
}
