/*
 * Ties the scene's rigidbodies and colliders to one Bullet world and advances it. Adding a
 * component only marks the structure dirty; SyncStructure later finds each collider's owning body,
 * gives triggers and ownerless colliders an object of their own and lets bodies rebuild a compound
 * from their solid children. A step copies scene changes into Bullet, adjusts velocities in
 * PreTick, then writes poses back and reports contacts. Transform change counts, remembered in
 * seenChange, tell outside moves from the step's own writes. Slots are owned here, while
 * components hold raw pointers to them.
 */
#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "platform/physics/detail/PhysicsInternal.h"

namespace {
// Mesh and heightfield contacts get their normals bent back across smooth internal edges, so
// things slide over triangle seams instead of catching on them.
bool AdjustInternalEdges(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int part0, int index0,
                         const btCollisionObjectWrapper* w1, int part1, int index1) {
    const int twoSided = BT_TRIANGLE_CONVEX_DOUBLE_SIDED | BT_TRIANGLE_CONCAVE_DOUBLE_SIDED;
    // Either side can be the triangle, so both orders are tried; Bullet's function returns at once
    // when its first wrapper is no triangle.
    btAdjustInternalEdgeContacts(cp, w1, w0, part1, index1, twoSided);
    btAdjustInternalEdgeContacts(cp, w0, w1, part0, index0, twoSided);
    return true;
}

// Bullet's child pair callbacks are plain functions with no context argument, so the matrix
// reaches them through this global. The constructor and SyncStep point it at their own world.
const std::array<uint32_t, 32>* gMatrix = nullptr;  // the live world's layer matrix

// Layers that any of these layers collide with.
uint32_t CollidesWith(const std::array<uint32_t, 32>& matrix, uint32_t layers) {
    uint32_t out = 0;
    // Layers 5 (bits 0 and 2) give matrix[0] | matrix[2]; the shift ends the loop after the
    // highest set bit.
    for (int l = 0; layers; ++l, layers >>= 1)
        if (layers & 1u) out |= matrix[size_t(l)];
    return out;
}

// Children of a body's compound keep their own layers.
bool ChildPairAllowed(const btCollisionShape* a, const btCollisionShape* b) {
    // BuildShape stores the slot in each shape, so the layers come from the children and not from
    // the body's compound. A shape without a slot is let through.
    auto* ca = static_cast<const ColliderSlot*>(a->getUserPointer());
    auto* cb = static_cast<const ColliderSlot*>(b->getUserPointer());
    if (!ca || !cb || !gMatrix) return true;
    return ((*gMatrix)[size_t(ca->layer)] >> cb->layer) & 1u;
}

// Broadphase pairs: the layer matrix, and only pairs where something can move and respond.
struct PairFilter : btOverlapFilterCallback {
    const std::array<uint32_t, 32>* matrix;
    explicit PairFilter(const std::array<uint32_t, 32>* m) : matrix(m) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
        auto* s0 = static_cast<SimObject*>(o0->getUserPointer());
        auto* s1 = static_cast<SimObject*>(o1->getUserPointer());
        if (!s0 || !s1) return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0;
        if (!s0->Moving() && !s1->Moving()) return false;
        BodySlot* b0 = s0->kind == SimObject::Kind::Static ? nullptr : s0->body;
        BodySlot* b1 = s1->kind == SimObject::Kind::Static ? nullptr : s1->body;
        // Triggers of a body carry its slot too, so they pair neither with that body nor with each
        // other.
        if (b0 && b0 == b1) return false;
        bool trigger = s0->kind == SimObject::Kind::Trigger || s1->kind == SimObject::Kind::Trigger;
        if (!trigger && !s0->Dynamic() && !s1->Dynamic()) return false;
        // A body carries the layer bits of all its solid children, so this passes if any of them
        // may touch the other side; ChildPairAllowed then decides child by child.
        return (CollidesWith(*matrix, s0->queryBits) & s1->queryBits) != 0;
    }
};

int LayerOf(const Component* c) { return c->gameObject() ? (c->gameObject()->layer & 31) : 0; }

bool IsFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

// ---- world ---------------------------------------------------------------------------------

PhysicsWorldImpl::PhysicsWorldImpl() {
    matrix.fill(0xffffffffu);
    filter = std::make_unique<PairFilter>(&matrix);
    world.getPairCache()->setOverlapFilterCallback(filter.get());
    world.setGravity(ToBt(gravity));
    // Bullet then skips the bounds of inactive objects, which is why PlaceOwn updates them itself.
    world.setForceUpdateAllAabbs(false);
    world.setInternalTickCallback(
        [](btDynamicsWorld* w, btScalar h) {
            static_cast<PhysicsWorldImpl*>(w->getWorldUserInfo())->PreTick(h);
        },
        this, true);
    // These hooks are global to Bullet. It calls the contact one only when an object of the pair
    // has the custom material flag, which Attach gives to mesh shapes.
    gContactAddedCallback = &AdjustInternalEdges;
    gCompoundChildShapePairCallback = &ChildPairAllowed;
    gCompoundCompoundChildShapePairCallback = &ChildPairAllowed;
    gMatrix = &matrix;
}

PhysicsWorldImpl::~PhysicsWorldImpl() {
    // Shutdown constructs the new world before this destructor runs for the old one, so the global
    // may already belong to the newcomer.
    if (gMatrix == &matrix) gMatrix = nullptr;
    for (auto& cs : colliders) {
        if (cs->own) RemoveSim(*cs->own);
        // Components can outlive the world, so their slot pointers are cleared before the slots
        // are freed.
        if (cs->collider) cs->collider->slot_ = nullptr;
    }
    for (auto& b : bodies) {
        RemoveSim(b->sim);
        if (b->rb) b->rb->slot_ = nullptr;
    }
}

namespace {
// Current() runs on every physics call; the subsystem lookup behind it hashes a type name.
Engine* cachedEngine = nullptr;
PhysicsWorld* cachedWorld = nullptr;
}  // namespace

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<PhysicsWorldImpl>()) {}
PhysicsWorld::~PhysicsWorld() {
    // Without this, Current() would hand out a destroyed world while the engine stays the same.
    if (cachedWorld == this) cachedEngine = nullptr, cachedWorld = nullptr;
}

PhysicsWorld* PhysicsWorld::Current() {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    if (e != cachedEngine || !cachedWorld) {
        cachedWorld = e->GetSubsystem<PhysicsWorld>();
        cachedEngine = e;
    }
    return cachedWorld;
}

PhysicsWorld* PhysicsWorld::Existing() {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    if (e == cachedEngine && cachedWorld) return cachedWorld;
    PhysicsWorld* w = e->FindSubsystem<PhysicsWorld>();
    if (w) cachedEngine = e, cachedWorld = w;
    return w;
}

// Starts over with an empty world: gravity and layer matrix return to their defaults, and
// components lose their slots, so they must be added again to be simulated.
void PhysicsWorld::Shutdown() { impl_ = std::make_unique<PhysicsWorldImpl>(); }

Vector3 PhysicsWorld::gravity() const { return impl_->gravity; }

void PhysicsWorld::SetGravity(const Vector3& g) {
    impl_->gravity = g;
    impl_->world.setGravity(ToBt(g));
    // Bullet's own setter passes over sleeping bodies, so the value is set here on each body that
    // uses gravity, and the body is woken to feel it.
    for (auto& b : impl_->bodies)
        if (b->sim.object && b->gravity && !b->kinematic) {
            b->sim.object->setGravity(ToBt(g));
            b->sim.object->activate(true);
        }
}

uint64_t PhysicsWorld::StepCount() const { return impl_->steps; }

int PhysicsWorld::ObjectCount() const { return impl_->world.getNumCollisionObjects(); }

// ---- layer matrix --------------------------------------------------------------------------

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    // Both rows are read before the first write. Ignoring layers 2 and 5 clears bit 5 in row 2 and
    // bit 2 in row 5.
    uint32_t ma = GetLayerCollisionMask(a), mb = GetLayerCollisionMask(b);
    SetLayerCollisionMask(a, ignore ? (ma & ~(1u << b)) : (ma | (1u << b)));
    SetLayerCollisionMask(b, ignore ? (mb & ~(1u << a)) : (mb | (1u << a)));
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return !((impl_->matrix[size_t(a)] >> b) & 1u);
}

uint32_t PhysicsWorld::GetLayerCollisionMask(int layer) const {
    return (layer >= 0 && layer < 32) ? impl_->matrix[size_t(layer)] : 0;
}

void PhysicsWorld::SetLayerCollisionMask(int layer, uint32_t mask) {
    if (layer < 0 || layer > 31) return;
    PhysicsWorldImpl& w = *impl_;
    w.matrix[size_t(layer)] = mask;
    // Keep the matrix symmetric, then let every object's pairs be filtered again.
    for (int other = 0; other < 32; ++other) {
        // A mask of 1 for layer 3 sets bit 3 in row 0 and clears it in the other rows, so both
        // directions give the same answer.
        uint32_t bit = 1u << layer;
        if ((mask >> other) & 1u)
            w.matrix[size_t(other)] |= bit;
        else
            w.matrix[size_t(other)] &= ~bit;
    }
    w.filterDirty = true;
}

// ---- registration --------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider* c) {
    if (c->slot_) return;
    auto cs = std::make_unique<ColliderSlot>();
    cs->collider = c;
    cs->seq = impl_->nextSeq++;
    c->slot_ = cs.get();
    impl_->colliders.push_back(std::move(cs));
    impl_->structureDirty = true;
}

void PhysicsWorld::AddWheel(WheelCollider* w) {
    AddCollider(w);
    // The pointer makes Attach and GatherMembers treat the slot as a wheel, which gets no Bullet
    // shape.
    if (w->slot_) w->slot_->wheel = w;
}

void PhysicsWorld::RemoveWheel(WheelCollider* w) { RemoveCollider(w); }

void PhysicsWorld::RemoveCollider(Collider* c) {
    ColliderSlot* cs = c->slot_;
    if (!cs) return;
    BodySlot* owner = cs->owner;
    impl_->Detach(cs);
    c->slot_ = nullptr;
    auto& list = impl_->colliders;
    // The slot must be out of the list before the rebuild below, or GatherMembers would put its
    // shape back into the compound.
    list.erase(std::remove_if(list.begin(), list.end(), [cs](const auto& p) { return p.get() == cs; }),
               list.end());
    // The body's compound may still point at the removed shape: rebuild it now.
    if (owner && owner->sim.object) impl_->Rebuild(owner);
    impl_->structureDirty = true;
}

void PhysicsWorld::ColliderChanged(Collider* c) {
    if (!c->slot_) return;
    c->slot_->dirty = true;
    impl_->structureDirty = true;
}

void PhysicsWorld::AddBody(Rigidbody* rb) {
    if (rb->slot_) return;
    auto b = std::make_unique<BodySlot>();
    b->rb = rb;
    b->seq = impl_->nextSeq++;
    b->sim.kind = SimObject::Kind::Body;
    b->sim.body = b.get();
    rb->slot_ = b.get();
    impl_->bodies.push_back(std::move(b));
    impl_->writeOrder.clear();
    impl_->structureDirty = true;
}

void PhysicsWorld::RemoveBody(Rigidbody* rb) {
    BodySlot* b = impl_->SlotOf(rb);
    if (!b) return;
    // The last velocities go back to the component, where BodyVelocity reads them and a later
    // Rebuild starts from them.
    if (b->sim.object) {
        rb->velocity_ = ToVec(b->sim.object->getLinearVelocity());
        rb->angularVelocity_ = ToVec(b->sim.object->getAngularVelocity());
    }
    impl_->RemoveSim(b->sim);
    for (auto& cs : impl_->colliders)
        if (cs->owner == b) {
            impl_->Detach(cs.get());
            // SyncStructure marks the old owner dirty when the owner changes, so no slot may keep
            // pointing at the body about to be freed.
            cs->owner = nullptr;
        }
    rb->slot_ = nullptr;
    auto& list = impl_->bodies;
    // The list holds raw slot pointers. WritePoses notices changes by size and depth, so a removal
    // followed by an addition could otherwise leave a freed body in it.
    impl_->writeOrder.clear();
    list.erase(std::remove_if(list.begin(), list.end(), [b](const auto& p) { return p.get() == b; }),
               list.end());
    impl_->structureDirty = true;
}

BodySlot* PhysicsWorldImpl::SlotOf(const Rigidbody* rb) const { return rb ? rb->slot_ : nullptr; }

Rigidbody* PhysicsWorld::AttachedBody(const Collider* c) const {
    impl_->SyncStructure();
    return (c->slot_ && c->slot_->owner) ? c->slot_->owner->rb : nullptr;
}

// ---- following the scene -------------------------------------------------------------------

BodySlot* PhysicsWorldImpl::FindOwner(const Collider* c) const {
    // Begins at the collider's own object and climbs, so the nearest registered body wins; a
    // Rigidbody without a slot is passed over.
    for (Transform* t = c->transform(); t; t = t->parent())
        for (auto& comp : t->gameObject()->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->slot_) return SlotOf(rb);
    return nullptr;
}

void PhysicsWorldImpl::AddSim(SimObject& s) {
    if (s.inWorld || !s.object) return;
    // The mask of -1 lets everything through since PairFilter decides the pairs; queryBits go in
    // as Bullet's filter group.
    world.addRigidBody(s.object.get(), int(s.queryBits), -1);
    s.inWorld = true;
}

void PhysicsWorldImpl::RemoveSim(SimObject& s) {
    if (!s.inWorld || !s.object) return;
    // Joints on a leaving body go first (their owners rebuild them), so none points at a freed body.
    while (s.object->getNumConstraintRefs() > 0) {
        // Index 0 each time: removeConstraint also drops the references held by both bodies, so
        // the count shrinks until the loop ends.
        btTypedConstraint* c = s.object->getConstraintRef(0);
        world.removeConstraint(c);
        c->setUserConstraintId(-1);
    }
    // Bodies resting on it must not sleep on in mid-air.
    const btCollisionObject* self = s.object.get();
    // Contacts have to be walked before removeRigidBody, which discards this body's manifolds.
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* other = m->getBody0() == self   ? m->getBody1()
                                         : m->getBody1() == self ? m->getBody0()
                                                                 : nullptr;
        if (other && other->getActivationState() == ISLAND_SLEEPING && !other->isStaticOrKinematicObject())
            const_cast<btCollisionObject*>(other)->activate(true);
    }
    world.removeRigidBody(s.object.get());
    s.inWorld = false;
}

void PhysicsWorldImpl::Detach(ColliderSlot* cs) {
    // Undoes Attach but keeps the shape and the owner. An own object leaves the world at once; a
    // solid child only marks its body, whose compound is replaced in the next Rebuild.
    if (cs->own) {
        RemoveSim(*cs->own);
        cs->own.reset();
    } else if (cs->owner) {
        cs->owner->dirty = true;
    }
    cs->sim = nullptr;
    cs->child = -1;
    cs->attached = false;
}

void PhysicsWorldImpl::Attach(ColliderSlot* cs) {
    // Set even if no shape can be built, so a broken collider is not retried and logged at every
    // sync until it changes.
    cs->attached = true;
    cs->layer = LayerOf(cs->collider);
    if (cs->wheel) {
        if (cs->owner) cs->owner->dirty = true;
        return;
    }
    if (cs->dirty || !cs->shape.shape) {
        cs->dirty = false;
        BuildShape(cs, cs->owner && !cs->trigger);
    }
    if (!cs->shape.shape) return;
    if (cs->owner && !cs->trigger) {
        cs->owner->dirty = true;
        return;
    }
    auto s = std::make_unique<SimObject>();
    s->kind = cs->trigger ? SimObject::Kind::Trigger : SimObject::Kind::Static;
    s->body = cs->trigger ? cs->owner : nullptr;
    s->single = cs;
    s->layer = LayerOf(cs->collider);
    s->queryBits = 1u << s->layer;
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, cs->shape.shape.get());
    s->object = std::make_unique<btRigidBody>(info);
    s->object->setUserPointer(s.get());
    int flags = s->object->getCollisionFlags();
    if (cs->trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // A trigger under a body is kinematic and kept awake because it travels with that body; the
    // rest are static and start asleep.
    if (s->body) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        s->object->setActivationState(DISABLE_DEACTIVATION);
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        s->object->setActivationState(ISLAND_SLEEPING);
    }
    if (cs->shape.isMesh) flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    s->object->setCollisionFlags(flags);
    // Bullet multiplies the values of both objects, so square roots give the geometric mean: 0.4
    // against 0.9 acts as 0.6.
    s->object->setFriction(std::sqrt(std::max(0.0f, cs->collider->friction)));
    s->object->setRestitution(std::sqrt(Mathf::Clamp01(cs->collider->bounciness)));
    cs->own = std::move(s);
    cs->sim = cs->own.get();
    // Placing comes before AddSim so that the broadphase entry is created with the right bounds.
    PlaceOwn(cs);
    AddSim(*cs->own);
}

void PhysicsWorldImpl::PlaceOwn(ColliderSlot* cs) {
    Transform* t = cs->collider->transform();
    btTransform pose = ToBt(t->position(), t->rotation()) * cs->shape.offset;
    btRigidBody* o = cs->own->object.get();
    o->setWorldTransform(pose);
    // Bullet derives kinematic velocity from the gap between the two poses; setting both leaves no
    // gap, so this is a jump without speed.
    o->setInterpolationWorldTransform(pose);
    cs->seenChange = t->changeCount();
    if (cs->own->inWorld) world.updateSingleAabb(o);
}

void PhysicsWorldImpl::SyncStructure() {
    if (!structureDirty) return;
    structureDirty = false;
    for (auto& p : colliders) {
        ColliderSlot* cs = p.get();
        BodySlot* owner = FindOwner(cs->collider);
        bool trigger = !cs->wheel && cs->collider->isTrigger;
        if (owner == cs->owner && trigger == cs->trigger && !cs->dirty && cs->attached) continue;
        // Detach needs the old owner, so it runs before the new one is stored.
        Detach(cs);
        if (cs->owner != owner && cs->owner) cs->owner->dirty = true;
        cs->owner = owner;
        cs->trigger = trigger;
        Attach(cs);
    }
    // Bodies wait until all colliders are settled, so several changes to one body cost a single
    // rebuild.
    for (auto& b : bodies)
        if (b->dirty) Rebuild(b.get());
}

// Bullet places a body by its centre of mass, so going back by com gives the transform's origin:
// com (0, 1, 0) on an upright body at height 5 gives height 4.
btTransform PhysicsWorldImpl::ObjectPose(const BodySlot* b) const {
    return b->sim.object->getCenterOfMassTransform() *
           btTransform(btQuaternion::getIdentity(), -ToBt(b->com));
}

// Poses are taken relative to the body without its scale, as the shapes are already scaled. For
// wheels the hub is measured from the centre of mass, so b->com must be set first.
void PhysicsWorldImpl::UpdateRelative(BodySlot* b, ColliderSlot* cs) {
    Transform* bt = b->rb->transform();
    Transform* ct = cs->collider->transform();
    Quaternion inv = glm::inverse(bt->rotation());
    Vector3 p = inv * (ct->position() - bt->position());
    Quaternion q = Quat::Normalize(inv * ct->rotation());
    cs->relative = ToBt(p, q);
    cs->seenChange = ct->changeCount();
    if (cs->wheel) {
        WheelCollider* w = cs->wheel;
        Vector3 scale = ct->lossyScale();
        btVector3 hub = cs->relative * ToBt(w->center * scale);
        cs->hubLocal = hub - ToBt(b->com);
        cs->upLocal = btMatrix3x3(ToBt(q)) * btVector3(0, 1, 0);
        cs->forwardLocal = btMatrix3x3(ToBt(q)) * btVector3(0, 0, 1);
    }
}

namespace {
btVector3 DiagonalInertia(const btCollisionShape* shape, float mass) {
    btVector3 i(0, 0, 0);
    if (mass > 0) const_cast<btCollisionShape*>(shape)->calculateLocalInertia(mass, i);
    return i;
}
}  // namespace

void PhysicsWorldImpl::GatherMembers(BodySlot* b) {
    b->children.clear();
    b->wheels.clear();
    for (auto& p : colliders) {
        ColliderSlot* cs = p.get();
        if (cs->owner != b) continue;
        if (cs->wheel) {
            b->wheels.push_back(cs);
        } else if (!cs->trigger && cs->shape.shape) {
            cs->sim = &b->sim;
            // This index is also the child's place in the compound, since BuildCompound adds the
            // shapes in the same order; Resolve and ColliderBounds depend on it.
            cs->child = int(b->children.size());
            b->children.push_back(cs);
        }
    }
}

// Fills the compound; the colliders share the mass by volume.
PhysicsWorldImpl::MassProperties PhysicsWorldImpl::BuildCompound(BodySlot* b, float mass) {
    Rigidbody* rb = b->rb;
    float volume = 0;
    btVector3 centroid(0, 0, 0);
    // A first pass is needed because children are placed relative to the centre of mass, which
    // depends on all of them. Volumes 1 and 3 at x = 0 and x = 4 put it at x = 3.
    for (ColliderSlot* cs : b->children) {
        UpdateRelative(b, cs);
        volume += cs->shape.volume;
        centroid += (cs->relative * cs->shape.offset).getOrigin() * cs->shape.volume;
    }
    if (b->autoCom) {
        rb->centerOfMass = volume > 0 ? ToVec(centroid / volume) : Vector3(0);
        b->com = rb->centerOfMass;
    } else {
        b->com = IsFinite(rb->centerOfMass) ? rb->centerOfMass : Vector3(0);
    }
    const btVector3 com = ToBt(b->com);
    MassProperties out;
    b->compound = std::make_unique<btCompoundShape>(false, int(b->children.size()));
    for (ColliderSlot* cs : b->children) {
        btTransform t = btTransform(btQuaternion::getIdentity(), -com) * cs->relative * cs->shape.offset;
        b->compound->addChildShape(t, cs->shape.shape.get());
        float m = volume > 0 ? mass * cs->shape.volume / volume : 0;
        btVector3 local = DiagonalInertia(cs->shape.shape.get(), m);
        btMatrix3x3 r = t.getBasis();
        // Turns the inertia from the child's axes to the body's. Only the diagonal is used below,
        // as Bullet stores body inertia as three values.
        btMatrix3x3 I = r.scaled(local) * r.transpose();
        btVector3 d = t.getOrigin();  // parallel axes
        // A child of 2 kg that lies 3 units along x adds 18 about y and z and nothing about x.
        out.inertia += btVector3(I[0][0] + m * (d.y() * d.y() + d.z() * d.z()),
                                 I[1][1] + m * (d.x() * d.x() + d.z() * d.z()),
                                 I[2][2] + m * (d.x() * d.x() + d.y() * d.y()));
        out.friction += std::sqrt(std::max(0.0f, cs->collider->friction)) / float(b->children.size());
        out.bounce += std::sqrt(Mathf::Clamp01(cs->collider->bounciness)) / float(b->children.size());
    }
    // With no shapes there is nothing to compute inertia from, so a value that grows with the mass
    // keeps the body able to turn.
    if (b->children.empty()) out.inertia = btVector3(0.1f, 0.1f, 0.1f) * mass;
    if (rb->inertiaTensor.x > 0 && rb->inertiaTensor.y > 0 && rb->inertiaTensor.z > 0)
        out.inertia = ToBt(rb->inertiaTensor);
    if (b->kinematic) out.inertia.setZero();
    return out;
}

void PhysicsWorldImpl::Rebuild(BodySlot* b) {
    b->dirty = false;
    Rigidbody* rb = b->rb;
    const bool fresh = !b->sim.object;
    // Game code may have moved it since the last step (a kinematic bone carried by its parent).
    const bool moved = fresh || rb->transform()->changeCount() != b->seenChange;
    // ObjectPose uses the present com, so the pose must be read before BuildCompound changes it.
    const btTransform objectPose =
        moved ? ToBt(rb->transform()->position(), rb->transform()->rotation()) : ObjectPose(b);
    const btVector3 v = fresh ? ToBt(rb->velocity_) : b->sim.object->getLinearVelocity();
    const btVector3 w = fresh ? ToBt(rb->angularVelocity_) : b->sim.object->getAngularVelocity();
    RemoveSim(b->sim);
    GatherMembers(b);

    // ApplySettings compares the component with these copies. The raw mass is kept, not the 1e-3
    // fallback, so a body with zero mass is not rebuilt at every step.
    b->mass = rb->mass;
    b->kinematic = rb->isKinematic;
    b->gravity = rb->useGravity;
    b->constraints = rb->constraints;
    b->autoCom = rb->automaticCenterOfMass;
    b->inertiaSetting = rb->inertiaTensor;
    const float mass = rb->mass > 0 ? rb->mass : 1e-3f;
    if (!(rb->mass > 0)) Log("Rigidbody on " + rb->gameObject()->name + " has no mass; using 1 g");
    const MassProperties props = BuildCompound(b, mass);

    const btTransform comPose = objectPose * btTransform(btQuaternion::getIdentity(), ToBt(b->com));
    const float bodyMass = b->kinematic ? 0 : mass;
    if (fresh) {
        btRigidBody::btRigidBodyConstructionInfo info(bodyMass, nullptr, b->compound.get(), props.inertia);
        info.m_startWorldTransform = comPose;
        b->sim.object = std::make_unique<btRigidBody>(info);
        b->sim.object->setUserPointer(&b->sim);
    } else {
        b->sim.object->setCollisionShape(b->compound.get());
        b->sim.object->setMassProps(bodyMass, props.inertia);
    }
    btRigidBody* o = b->sim.object.get();
    // Read after the mass is set, because Bullet changes its static flag along with the mass.
    int flags = o->getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (b->kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b->children.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o->setCollisionFlags(flags);
    // Bullet's gyroscopic term leaks into frozen axes; its damping is replaced by the drag above.
    o->setFlags((o->getFlags() & ~(BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY | BT_DISABLE_WORLD_GRAVITY)) |
                (b->gravity ? 0 : BT_DISABLE_WORLD_GRAVITY));
    o->setDamping(0, 0);
    o->setSleepingThresholds(0.05f, 0.05f);
    if (!b->children.empty()) {
        o->setFriction(props.friction);
        o->setRestitution(props.bounce);
    }
    o->setCenterOfMassTransform(comPose);
    o->setLinearVelocity(b->kinematic ? btVector3(0, 0, 0) : v);
    o->setAngularVelocity(b->kinematic ? btVector3(0, 0, 0) : w);
    o->updateInertiaTensor();
    ApplySettings(b);
    b->sim.layer = LayerOf(rb);
    b->sim.queryBits = 1u << b->sim.layer;
    for (ColliderSlot* cs : b->children) b->sim.queryBits |= 1u << LayerOf(cs->collider);
    // Wheeled bodies never sleep: Bullet's thresholds are coarse and a sleeping bike ignores input.
    o->forceActivationState((b->kinematic || !b->wheels.empty()) ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    AddSim(b->sim);
    // Bullet keeps gravity as a force, already multiplied by the mass, so it has to be set again
    // after the mass changes.
    o->setGravity(b->gravity ? ToBt(gravity) : btVector3(0, 0, 0));
    for (ColliderSlot* cs : b->wheels) UpdateRelative(b, cs);
    ComputeSprungMasses(b);
    b->seenChange = rb->transform()->changeCount();
}

void PhysicsWorldImpl::ApplySettings(BodySlot* b) {
    Rigidbody* rb = b->rb;
    btRigidBody* o = b->sim.object.get();
    // These change the compound or the mass, so they only mark the body; SyncStep rebuilds it
    // right after. An automatic centre of mass is not compared, as BuildCompound writes it.
    if (rb->mass != b->mass || rb->isKinematic != b->kinematic || rb->automaticCenterOfMass != b->autoCom ||
        (!b->autoCom && rb->centerOfMass != b->com) || rb->inertiaTensor != b->inertiaSetting) {
        b->dirty = true;
        return;
    }
    if (rb->useGravity != b->gravity) {
        b->gravity = rb->useGravity;
        o->setFlags(b->gravity ? (o->getFlags() & ~BT_DISABLE_WORLD_GRAVITY)
                               : (o->getFlags() | BT_DISABLE_WORLD_GRAVITY));
        o->setGravity(b->gravity ? ToBt(gravity) : btVector3(0, 0, 0));
        o->activate(true);
    }
    // Applied on every rebuild too, hence no early test on the stored value.
    RigidbodyConstraints c = rb->constraints;
    b->constraints = c;
    auto free = [c](RigidbodyConstraints f) { return HasFlag(c, f) ? 0.0f : 1.0f; };
    btVector3 lf(free(RigidbodyConstraints::FreezePositionX), free(RigidbodyConstraints::FreezePositionY),
                 free(RigidbodyConstraints::FreezePositionZ));
    btVector3 af(free(RigidbodyConstraints::FreezeRotationX), free(RigidbodyConstraints::FreezeRotationY),
                 free(RigidbodyConstraints::FreezeRotationZ));
    // Comparing with Bullet's own factors keeps unchanged constraints from waking a sleeping body
    // at every step.
    if (o->getLinearFactor() != lf || o->getAngularFactor() != af) {
        o->setLinearFactor(lf);
        o->setAngularFactor(af);
        o->activate(true);
    }
}

// Two wheels at z = 1 and z = -0.5 under a 300 kg body get weights 1/3 and 2/3, so 100 kg and 200
// kg: the nearer wheel carries more. Needs hubLocal, which UpdateRelative fills.
void PhysicsWorldImpl::ComputeSprungMasses(BodySlot* b) {
    // Each wheel carries the share of the weight that balances the body about its centre of
    // mass: least-norm weights w with sum w = 1 and sum w x = sum w z = 0 (wheel positions
    // relative to the centre of mass, in the body's horizontal plane).
    size_t n = b->wheels.size();
    if (n == 0) return;
    double A[3][3] = {{0}};
    for (ColliderSlot* cs : b->wheels) {
        double r[3] = {1, cs->hubLocal.x(), cs->hubLocal.z()};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) A[i][j] += r[i] * r[j];
    }
    // One wheel, or wheels in a line as on a bike, make A singular; this small term keeps it
    // solvable.
    for (int i = 0; i < 3; ++i) A[i][i] += 1e-6;
    // Solve A l = (1, 0, 0) by Cramer's rule.
    auto det3 = [](double m[3][3]) {
        return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
               m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
               m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    };
    double d = det3(A), l[3];
    for (int k = 0; k < 3; ++k) {
        double m[3][3];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) m[i][j] = (j == k) ? (i == 0 ? 1.0 : 0.0) : A[i][j];
        l[k] = d != 0 ? det3(m) / d : 0;
    }
    std::vector<double>& wts = sprungWeights;  // kept: a rebuild mid-race allocates nothing
    wts.assign(n, 0.0);
    double sum = 0;
    for (size_t i = 0; i < n; ++i) {
        const btVector3& h = b->wheels[i]->hubLocal;
        // A wheel whose weight would be negative is set to zero, and dividing by the sum makes the
        // shares add up to the whole mass again.
        wts[i] = std::max(0.0, l[0] + l[1] * h.x() + l[2] * h.z());
        sum += wts[i];
    }
    for (size_t i = 0; i < n; ++i) {
        WheelCollider* w = b->wheels[i]->wheel;
        if (w->sprungMassSet_) continue;
        w->sprungMass_ = float(sum > 0 ? b->rb->mass * wts[i] / sum : b->rb->mass / double(n));
    }
}

void PhysicsWorldImpl::SyncStep() {
    // With more than one world alive, the compound callbacks must use the matrix of the one being
    // stepped.
    gMatrix = &matrix;
    if (filterDirty) {
        filterDirty = false;
        // Refreshing creates a new broadphase proxy, so pairs already accepted go through
        // PairFilter again.
        auto& objects = world.getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i) world.refreshBroadphaseProxy(objects[i]);
    }
    // Layer and trigger changes on own objects, and colliders moved by game code.
    for (auto& p : colliders) {
        ColliderSlot* cs = p.get();
        if (!cs->wheel && cs->collider->isTrigger != cs->trigger) structureDirty = true;
        int layer = LayerOf(cs->collider);
        cs->layer = layer;
        if (!cs->own) continue;
        if (layer != cs->own->layer) {
            cs->own->layer = layer;
            cs->own->queryBits = 1u << layer;
            if (cs->own->inWorld) {
                // The group is written first because the refresh copies it from the old proxy to
                // the new.
                cs->own->object->getBroadphaseHandle()->m_collisionFilterGroup = int(cs->own->queryBits);
                world.refreshBroadphaseProxy(cs->own->object.get());
            }
        }
        bool moved = cs->collider->transform()->changeCount() != cs->seenChange;
        // A static collider moved (or re-parented) under a body joins that body.
        if (moved && !cs->own->body && FindOwner(cs->collider)) structureDirty = true;
        if (cs->own->body || moved) PlaceOwn(cs);
    }
    // Placed after the collider loop, which can set structureDirty, and before the bodies, which
    // need their objects built.
    SyncStructure();
    for (auto& p : bodies) {
        BodySlot* b = p.get();
        if (!b->sim.object) continue;
        ApplySettings(b);
        if (b->dirty) Rebuild(b);
        btRigidBody* o = b->sim.object.get();
        Transform* t = b->rb->transform();
        // WritePoses records the count after its own writes, so a difference means something
        // outside the simulation moved the transform.
        if (t->changeCount() != b->seenChange && IsFinite(t->position())) {
            btTransform pose =
                ToBt(t->position(), t->rotation()) * btTransform(btQuaternion::getIdentity(), ToBt(b->com));
            // Bullet works out a kinematic body's velocity from this move, so it can push and
            // carry things; a dynamic body is teleported with its velocity kept.
            if (b->kinematic)
                o->setWorldTransform(pose);
            else
                o->setCenterOfMassTransform(pose);
            o->activate(true);
            b->seenChange = t->changeCount();
        }
        bool childMoved = false;
        for (ColliderSlot* cs : b->children)
            if (cs->collider->transform()->changeCount() != cs->seenChange) {
                UpdateRelative(b, cs);
                // The closing false skips the bounds update per child; it is done once after the
                // loop.
                b->compound->updateChildTransform(
                    cs->child,
                    btTransform(btQuaternion::getIdentity(), -ToBt(b->com)) * cs->relative * cs->shape.offset,
                    false);
                childMoved = true;
            }
        if (childMoved) b->compound->recalculateLocalAabb();
        for (ColliderSlot* cs : b->wheels)
            if (cs->collider->transform()->changeCount() != cs->seenChange) UpdateRelative(b, cs);
        int layer = LayerOf(b->rb);
        uint32_t bits = 1u << layer;
        for (ColliderSlot* cs : b->children) bits |= 1u << LayerOf(cs->collider);
        if (layer != b->sim.layer || bits != b->sim.queryBits) {
            // Pairs depend only on the bits. A body going from layer 3 to 5 with children on both
            // keeps the same bits and needs no refresh.
            bool refilter = bits != b->sim.queryBits;
            b->sim.layer = layer;
            b->sim.queryBits = bits;
            if (b->sim.inWorld) {
                o->getBroadphaseHandle()->m_collisionFilterGroup = int(bits);
                if (refilter) world.refreshBroadphaseProxy(o);
            }
        }
        // Forces gathered by BodyForce act for this one step; they are cleared below for kinematic
        // bodies as well.
        if (!b->kinematic && (b->force != Vector3(0) || b->torque != Vector3(0))) {
            o->applyCentralForce(ToBt(b->force));
            o->applyTorque(ToBt(b->torque));
            o->activate(true);
        }
        b->force = b->torque = Vector3(0);
    }
}

void PhysicsWorldImpl::PreTick(btScalar h) {
    for (auto& p : bodies) {
        BodySlot* b = p.get();
        btRigidBody* o = b->sim.object.get();
        if (!o || !b->sim.inWorld || b->kinematic || !o->isActive()) continue;
        // Bullet adds the external forces (gravity included) after this; the wheels must see them.
        const btVector3 dvExt = o->getTotalForce() * o->getInvMass() * h;
        const btVector3 dwExt = o->getInvInertiaTensorWorld() * o->getTotalTorque() * h;
        const btVector3 v0 = o->getLinearVelocity(), w0 = o->getAngularVelocity();
        btVector3 v = v0 + dvExt, w = w0 + dwExt;
        if (!b->wheels.empty()) StepWheels(b, h, v, w, v0, w0);
        // Dividing, not subtracting, lets heavy drag slow a body but never reverse it: drag 2 over
        // 0.02 s divides by 1.04.
        v /= btScalar(1) + std::max(0.0f, b->rb->drag) * h;
        w /= btScalar(1) + std::max(0.0f, b->rb->angularDrag) * h;
        // A negative limit switches the clamp off. A spin of 20 with a limit of 7 is scaled by
        // 0.35.
        float maxW = b->rb->maxAngularVelocity;
        if (maxW >= 0 && w.length2() > maxW * maxW) w *= maxW / w.length();
        v *= o->getLinearFactor();
        w *= o->getAngularFactor();
        b->preV = v;
        b->preW = w;
        // Bullet adds the same external change again when it integrates, so it is taken off here.
        // A body falling from rest with -9.81 over 0.02 s has v = -0.1962, is set to 0 and gets
        // the -0.1962 from Bullet.
        o->setLinearVelocity(v - dvExt);
        o->setAngularVelocity(w - dwExt);
    }
}

namespace {
int DepthOf(const Transform* t) {
    int d = 0;
    for (t = t->parent(); t; t = t->parent()) ++d;
    return d;
}
}  // namespace

void PhysicsWorldImpl::WritePoses() {
    // Parents first: a body below another one (a ragdoll under its bike) is carried along when
    // its ancestor is written, then put where its own simulation has it.
    bool reorder = writeOrder.size() != bodies.size();
    for (auto& p : bodies) {
        int d = DepthOf(p->rb->transform());
        reorder = reorder || d != p->depth;
        p->depth = d;
    }
    if (reorder) {
        writeOrder.clear();
        for (auto& p : bodies) writeOrder.push_back(p.get());
        std::stable_sort(writeOrder.begin(), writeOrder.end(),
                         [](const BodySlot* a, const BodySlot* b) { return a->depth < b->depth; });
    }
    for (BodySlot* b : writeOrder) {
        btRigidBody* o = b->sim.object.get();
        if (!o || !b->sim.inWorld || b->kinematic) continue;
        Transform* t = b->rb->transform();
        // A sleeping body is written only when an ancestor's write moved it.
        if (o->isActive() || t->changeCount() != b->seenChange) {
            btTransform pose = ObjectPose(b);
            t->SetPositionAndRotation(ToVec(pose.getOrigin()), Quat::Normalize(ToQuat(pose.getRotation())));
        }
        b->seenChange = t->changeCount();
    }
    // A write can also change the counts of transforms below it, so they are taken again once all
    // poses are in. Kinematic bodies are skipped: SyncStep must still see that a parent carried
    // them.
    for (BodySlot* b : writeOrder) {
        if (!b->sim.object || b->kinematic) continue;
        b->seenChange = b->rb->transform()->changeCount();
        for (ColliderSlot* cs : b->children) cs->seenChange = cs->collider->transform()->changeCount();
        for (ColliderSlot* cs : b->wheels) cs->seenChange = cs->collider->transform()->changeCount();
    }
}

void PhysicsWorld::SyncScene() { impl_->SyncStructure(); }

void PhysicsWorld::FixedStep(float dt) {
    PhysicsWorldImpl& w = *impl_;
    // Written this way round, the test also turns away a dt that is not a number.
    if (!(dt > 0)) return;
    w.stepDt = dt;
    w.SyncStep();
    // Zero substeps makes Bullet take a single step of dt instead of splitting or interpolating
    // it.
    w.world.stepSimulation(dt, 0, dt);
    ++w.steps;
    w.WritePoses();
    w.GatherContacts();
    w.DispatchEvents();
}

// ---- body access ---------------------------------------------------------------------------

void PhysicsWorld::BodyPoseSet(Rigidbody* rb, const Vector3& position, const Quaternion& rotation) {
    if (!IsFinite(position) || !std::isfinite(rotation.w) ||
        !IsFinite(Vector3(rotation.x, rotation.y, rotation.z))) {
        Log("ignored a pose that is not a number on " + rb->gameObject()->name);
        return;
    }
    impl_->SyncStructure();
    BodySlot* b = impl_->SlotOf(rb);
    if (!b || !b->sim.object) {
        rb->transform()->SetPositionAndRotation(position, rotation);
        return;
    }
    btRigidBody* o = b->sim.object.get();
    // Only the Bullet object moves now; a dynamic body's transform follows in WritePoses.
    btTransform pose = ToBt(position, rotation) * btTransform(btQuaternion::getIdentity(), ToBt(b->com));
    if (b->kinematic)
        o->setWorldTransform(pose);
    else
        o->setCenterOfMassTransform(pose);
    o->activate(true);
}

// Gives the simulated pose, which can differ from the transform until WritePoses runs. On false
// the outputs are left untouched.
bool PhysicsWorld::BodyPose(const Rigidbody* rb, Vector3& position, Quaternion& rotation) const {
    impl_->SyncStructure();
    BodySlot* b = impl_->SlotOf(rb);
    if (!b || !b->sim.object) return false;
    btTransform pose = impl_->ObjectPose(b);
    position = ToVec(pose.getOrigin());
    rotation = Quat::Normalize(ToQuat(pose.getRotation()));
    return true;
}

Vector3 PhysicsWorld::BodyWorldCenterOfMass(const Rigidbody* rb) const {
    impl_->SyncStructure();
    BodySlot* b = impl_->SlotOf(rb);
    if (!b || !b->sim.object) return rb->transform()->TransformPoint(rb->centerOfMass);
    return ToVec(b->sim.object->getCenterOfMassPosition());
}

Vector3 PhysicsWorld::BodyVelocity(const Rigidbody* rb, bool angular) const {
    BodySlot* b = impl_->SlotOf(rb);
    // Before the first rebuild and after removal, the component's own fields hold the velocity.
    if (!b || !b->sim.object) return angular ? rb->angularVelocity_ : rb->velocity_;
    return ToVec(angular ? b->sim.object->getAngularVelocity() : b->sim.object->getLinearVelocity());
}

void PhysicsWorld::SetBodyVelocity(Rigidbody* rb, const Vector3& v, bool angular) {
    BodySlot* b = impl_->SlotOf(rb);
    if (!IsFinite(v)) {
        Log("ignored a velocity that is not a number on " + rb->gameObject()->name);
        return;
    }
    if (!b || !b->sim.object) {
        (angular ? rb->angularVelocity_ : rb->velocity_) = v;
        return;
    }
    if (b->kinematic) return;
    if (angular)
        b->sim.object->setAngularVelocity(ToBt(v));
    else
        b->sim.object->setLinearVelocity(ToBt(v));
    if (v != Vector3(0)) b->sim.object->activate(true);
}

void PhysicsWorld::BodyForce(Rigidbody* rb, const Vector3& f, const Vector3* worldPoint, bool torque,
                             ForceMode mode) {
    impl_->SyncStructure();
    BodySlot* b = impl_->SlotOf(rb);
    if (!IsFinite(f)) {
        Log("ignored a force that is not a number on " + rb->gameObject()->name);
        return;
    }
    if (!b || !b->sim.object || b->kinematic) return;
    btRigidBody* o = b->sim.object.get();
    Vector3 force = f;
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
        // Whatever the mass: scale by it (torques by the inertia about each world axis).
        if (torque) {
            // Bullet keeps inverse inertia, where 0 means the axis cannot turn; that axis gets 0
            // here too rather than a division by zero.
            btVector3 inv = o->getInvInertiaDiagLocal();
            btMatrix3x3 r = o->getWorldTransform().getBasis();
            btVector3 I(inv.x() > 0 ? 1 / inv.x() : 0, inv.y() > 0 ? 1 / inv.y() : 0,
                        inv.z() > 0 ? 1 / inv.z() : 0);
            force = ToVec(r.scaled(I) * r.transpose() * ToBt(f));
        } else {
            // Multiplying by the mass cancels Bullet's division: an acceleration of 3 on 50 kg
            // becomes a force of 150.
            force = f * b->mass;
        }
    }
    Vector3 torqueFromPoint(0);
    // A push away from the centre of mass also turns the body: 10 along y, applied 2 along x from
    // the centre, gives a torque of 20 about z.
    if (worldPoint && !torque)
        torqueFromPoint = glm::cross(*worldPoint - ToVec(o->getCenterOfMassPosition()), force);
    // Impulses change the velocity at once, while forces are summed in the slot until SyncStep
    // hands them over.
    bool instant = mode == ForceMode::Impulse || mode == ForceMode::VelocityChange;
    if (instant) {
        if (torque)
            o->applyTorqueImpulse(ToBt(force));
        else
            o->applyCentralImpulse(ToBt(force));
        if (worldPoint && !torque) o->applyTorqueImpulse(ToBt(torqueFromPoint));
    } else if (torque) {
        b->torque += force;
    } else {
        b->force += force;
        b->torque += torqueFromPoint;
    }
    o->activate(true);
}

bool PhysicsWorld::BodySleeping(const Rigidbody* rb) const {
    BodySlot* b = impl_->SlotOf(rb);
    return b && b->sim.object && b->sim.object->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::WakeBody(Rigidbody* rb) {
    BodySlot* b = impl_->SlotOf(rb);
    if (b && b->sim.object) b->sim.object->activate(true);
}

Bounds PhysicsWorld::ColliderBounds(const Collider* c) const {
    impl_->SyncStructure();
    ColliderSlot* cs = c->slot_;
    Bounds out;
    if (!cs || !cs->sim || !cs->shape.shape) return out;
    // An own object's pose already includes the shape offset; a child's is put together from the
    // body's centre of mass and its place in the compound.
    btTransform pose = cs->own ? cs->own->object->getWorldTransform()
                               : cs->sim->object->getCenterOfMassTransform() *
                                     cs->sim->body->compound->getChildTransform(cs->child);
    btVector3 mn, mx;
    cs->shape.shape->getAabb(pose, mn, mx);
    out.min = ToVec(mn);
    out.max = ToVec(mx);
    return out;
}

ColliderSlot* PhysicsWorldImpl::Resolve(const btCollisionObject* o, int childIndex) const {
    auto* s = o ? static_cast<SimObject*>(o->getUserPointer()) : nullptr;
    if (!s) return nullptr;
    if (s->kind != SimObject::Kind::Body) return s->single;
    const auto& children = s->body->children;
    if (childIndex >= 0 && size_t(childIndex) < children.size()) return children[size_t(childIndex)];
    // Without a usable index a lone child is still certain; with several the answer is null.
    return children.size() == 1 ? children[0] : nullptr;
}
