#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/Mathf.h"

/// Position, rotation and scale of a scene object, and its place in the hierarchy.
class Transform : public Component {
public:
    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& q);
    void SetLocalScale(const Vector3& s);
    Vector3 localEulerAngles() const { return Quat::EulerAngles(localRotation_); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quat::Euler(e)); }

    // Read on every query of the frame: the clean case stays inline.
    Vector3 position() const {
        if (dirty_) UpdateWorld();
        return worldPosition_;
    }
    Quaternion rotation() const {
        if (dirty_) UpdateWorld();
        return worldRotation_;
    }
    Vector3 lossyScale() const {
        if (dirty_) UpdateWorld();
        return lossyScale_;
    }
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
    Vector3 eulerAngles() const { return Quat::EulerAngles(rotation()); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quat::Euler(e)); }

    Vector3 right() const { return rotation() * Vec3::right; }
    Vector3 up() const { return rotation() * Vec3::up; }
    Vector3 forward() const { return rotation() * Vec3::forward; }
    void SetForward(const Vector3& f) { SetRotation(Quat::LookRotation(f, Vec3::up)); }
    void SetUp(const Vector3& u) { SetRotation(Quat::FromToRotation(Vec3::up, u)); }

    const Matrix4& localToWorldMatrix() const;
    Matrix4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    /// Rotation only.
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const;
    /// Rotation and scale.
    Vector3 TransformVector(const Vector3& v) const;
    Vector3 InverseTransformVector(const Vector3& v) const;

    void Translate(const Vector3& d, bool worldSpace = false);
    void Rotate(const Vector3& eulerDegrees, bool worldSpace = false);
    void Rotate(const Vector3& axis, float degrees, bool worldSpace = false);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void LookAt(const Vector3& target, const Vector3& worldUp = Vec3::up);
    void LookAt(const Transform* target, const Vector3& worldUp = Vec3::up);

    Transform* parent() const { return parent_; }
    Transform* root() const;
    /// Keeps the world pose when worldPositionStays is true.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return int(children_.size()); }
    Transform* GetChild(int i) const { return (i >= 0 && i < childCount()) ? children_[i] : nullptr; }
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    /// Child by name, or a path of names separated by '/'.
    Transform* Find(const std::string& path) const;
    bool IsChildOf(const Transform* other) const;
    void DetachChildren();
    /// Changes whenever the world pose of this transform may have changed.
    uint64_t changeCount() const {
        // A pose marked changed (here or above) is dirty until worked out again, and every working
        // out takes a new stamp: no walk up the hierarchy.
        if (dirty_) UpdateWorld();
        return poseStamp_;
    }

private:
    friend class GameObject;
    friend class Engine;
    void MarkDirty();
    void UpdateWorld() const;
    void AttachChild(Transform* child, int index);
    void DetachChild(Transform* child);

    Vector3 localPosition_{0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;

    mutable bool dirty_ = true;
    mutable bool matrixDirty_ = true;
    mutable bool uniformChain_ = true;  // no non-uniform scale here or above: no matrix needed
    mutable Matrix4 localToWorld_{1};
    mutable Vector3 worldPosition_{0};
    mutable Quaternion worldRotation_{1, 0, 0, 0};
    mutable Vector3 lossyScale_{1};
    mutable uint64_t poseStamp_ = 0;
    static inline uint64_t poseClock_ = 0;
};
