#include "platform/physics/Joint.h"

#include "platform/TypeRegistry.h"
#include "platform/physics/detail/PhysicsInternal.h"

namespace {
const bool registered = RegisterComponent<Joint>("Joint");
// The world marks a constraint it had to drop (one of its bodies left) with this id.
constexpr int kDropped = -1;
constexpr int kInWorld = 1;

btRigidBody* LiveBody(PhysicsWorldImpl& w, const Rigidbody* rb) {
    BodySlot* b = rb ? w.SlotOf(rb) : nullptr;
    return (b && b->sim.inWorld && b->sim.object) ? b->sim.object.get() : nullptr;
}
}  // namespace

struct JointState {
    std::unique_ptr<btTypedConstraint> constraint;
    btRigidBody* a = nullptr;
    btRigidBody* b = nullptr;
    PhysicsWorldImpl* world = nullptr;
};

Joint::Joint() = default;
Joint::~Joint() { Release(); }

bool Joint::IsBuilt() const {
    return state_ && state_->constraint && state_->constraint->getUserConstraintId() == kInWorld;
}

float Joint::HingeAngle() const {
    if (!IsBuilt() || type != JointType::Hinge) return 0;
    return static_cast<btHingeConstraint*>(state_->constraint.get())->getHingeAngle() * Mathf::Rad2Deg;
}

void Joint::Release() {
    if (!state_) return;
    if (state_->constraint && state_->constraint->getUserConstraintId() == kInWorld && state_->world)
        state_->world->world.removeConstraint(state_->constraint.get());
    state_.reset();
}

void Joint::OnDisable() { Release(); }
void Joint::OnDestroy() { Release(); }

void Joint::FixedUpdate() {
    PhysicsWorld* pw = PhysicsWorld::Current();
    auto* self = GetComponent<Rigidbody>();
    if (!pw || !self || !connectedBody) {
        Release();
        return;
    }
    pw->SyncScene();
    PhysicsWorldImpl& w = *pw->internal();
    btRigidBody* a = LiveBody(w, self);
    btRigidBody* b = LiveBody(w, connectedBody.get());
    if (IsBuilt() && state_->a == a && state_->b == b && state_->world == &w) return;
    Release();
    if (!a || !b) return;

    // The joint frame: at the anchor, its first axis (cone twist) or third axis (hinge) along `axis`.
    const Vector3 axisWorld = Vec3::Normalize(transform()->TransformDirection(axis));
    const Vector3 along = type == JointType::Hinge ? Vec3::forward : Vec3::right;
    const btTransform frame =
        ToBt(transform()->TransformPoint(anchor), Quat::FromToRotation(along, axisWorld));
    const btTransform inA = a->getCenterOfMassTransform().inverse() * frame;
    const btTransform inB = b->getCenterOfMassTransform().inverse() * frame;
    std::unique_ptr<btTypedConstraint> c;
    if (type == JointType::Hinge) {
        auto hinge = std::make_unique<btHingeConstraint>(*a, *b, inA, inB);
        // Bullet's default limit is soft and bouncy: a knee pressed into the ground bent past it.
        hinge->setLimit(lowLimit * Mathf::Deg2Rad, highLimit * Mathf::Deg2Rad, 0.9f, 0.6f, 0.0f);
        c = std::move(hinge);
    } else {
        auto cone = std::make_unique<btConeTwistConstraint>(*a, *b, inA, inB);
        cone->setLimit(swingSpan1 * Mathf::Deg2Rad, swingSpan2 * Mathf::Deg2Rad, twistSpan * Mathf::Deg2Rad,
                       1.0f, 0.6f);
        c = std::move(cone);
    }
    // Firmer than Bullet's defaults: a limb must not visibly stretch away from its socket.
    for (int axisIndex = 0; axisIndex < 3; ++axisIndex) {
        c->setParam(BT_CONSTRAINT_ERP, 0.8f, axisIndex);
        c->setParam(BT_CONSTRAINT_CFM, 0.0f, axisIndex);
    }
    c->setOverrideNumSolverIterations(20);
    c->setUserConstraintId(kInWorld);
    w.world.addConstraint(c.get(), !enableCollision);
    state_ = std::make_unique<JointState>();
    state_->constraint = std::move(c);
    state_->a = a;
    state_->b = b;
    state_->world = &w;
}
