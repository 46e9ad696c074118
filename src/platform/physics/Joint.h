#pragma once
// Joins this object's Rigidbody to another one at an anchor point: a cone-twist joint (a ball
// joint whose swing about the axis is held inside a cone and whose twist about it is limited)
// or a hinge (rotation about the axis only, between two angles). Bodies touching through a joint
// do not collide with each other. The joint is built from the bodies' poses when both are first
// in the simulation, so place the bodies in their rest pose before the first physics step.
#include <memory>
#include <tuple>

#include "platform/Component.h"
#include "platform/Mathf.h"
#include "platform/Object.h"

class Rigidbody;
struct JointState;

enum class JointType : int { ConeTwist = 0, Hinge = 1 };

class Joint : public Component {
public:
    Joint();
    ~Joint() override;

    Ref<Rigidbody> connectedBody;
    JointType type = JointType::ConeTwist;
    Vector3 anchor{0};      // in this object's local space
    Vector3 axis{1, 0, 0};  // this object's local axis: twist axis, or the hinge axis
    float swingSpan1 = 45;  // degrees of swing allowed about one axis across the twist axis
    float swingSpan2 = 45;  // degrees of swing about the other
    float twistSpan = 30;   // degrees of twist either way
    float lowLimit = -90;   // hinge: degrees, the rotation of this body about the axis
    float highLimit = 90;   //   relative to the connected one
    bool enableCollision = false;

    /// The hinge angle in degrees (0 when not built or not a hinge).
    float HingeAngle() const;
    bool IsBuilt() const;

    void FixedUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

    static constexpr auto fields() {
        return std::tuple{field("connectedBody", &Joint::connectedBody),
                          field("type", &Joint::type),
                          field("anchor", &Joint::anchor),
                          field("axis", &Joint::axis),
                          field("swingSpan1", &Joint::swingSpan1),
                          field("swingSpan2", &Joint::swingSpan2),
                          field("twistSpan", &Joint::twistSpan),
                          field("lowLimit", &Joint::lowLimit),
                          field("highLimit", &Joint::highLimit),
                          field("enableCollision", &Joint::enableCollision)};
    }

private:
    void Release();
    std::unique_ptr<JointState> state_;
};
