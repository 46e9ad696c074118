// Ray casts, sphere casts and overlap tests.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsInternal.h"

namespace {
// Very long rays lose precision in Bullet's fractions; tracks are far smaller than this.
constexpr float kMaxQueryDistance = 10000;

struct QueryFilter {
    uint32_t mask;
    bool triggers;
    const PhysicsWorldImpl* world;

    bool Proxy(const btBroadphaseProxy* p) const {
        auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
        auto* s = static_cast<const SimObject*>(o->getUserPointer());
        if (!s) return false;
        if (s->kind == SimObject::Kind::Trigger && !triggers) return false;
        return (uint32_t(p->m_collisionFilterGroup) & mask) != 0;
    }
    ColliderSlot* Accept(const btCollisionObject* o, int child) const {
        ColliderSlot* cs = world->Resolve(o, child);
        if (!cs || !cs->collider->gameObject()) return nullptr;
        if (!((mask >> (cs->collider->gameObject()->layer & 31)) & 1u)) return nullptr;
        return cs;
    }
};

int ChildOf(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : -1; }

RaycastHit MakeHit(ColliderSlot* cs, const btVector3& point, const btVector3& normal, float distance,
                   int child) {
    RaycastHit h;
    h.point = ToVec(point);
    h.normal = ToVec(normal.length2() > 0 ? normal.normalized() : normal);
    h.distance = distance;
    h.collider = cs->collider;
    h.triangleIndex = (cs->own && cs->shape.isMesh) ? child : -1;
    return h;
}

struct RayCallback : btCollisionWorld::RayResultCallback {
    QueryFilter filter;
    btVector3 from, to;
    float length;
    std::vector<RaycastHit>* all = nullptr;
    RaycastHit best;

    RayCallback(const QueryFilter& f, const btVector3& a, const btVector3& b, float len)
        : filter(f), from(a), to(b), length(len) {
        m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    bool needsCollision(btBroadphaseProxy* p) const override { return filter.Proxy(p); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        int child = ChildOf(r.m_localShapeInfo);
        ColliderSlot* cs = filter.Accept(r.m_collisionObject, child);
        if (!cs) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        RaycastHit h = MakeHit(cs, from.lerp(to, r.m_hitFraction), n, r.m_hitFraction * length, child);
        if (all) {
            all->push_back(h);
            return m_closestHitFraction;
        }
        best = h;
        m_collisionObject = r.m_collisionObject;
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }
};

struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    QueryFilter filter;
    float length;
    RaycastHit best;
    bool found = false;

    SweepCallback(const QueryFilter& f, float len) : filter(f), length(len) {}
    bool needsCollision(btBroadphaseProxy* p) const override { return filter.Proxy(p); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        int child = ChildOf(r.m_localShapeInfo);
        ColliderSlot* cs = filter.Accept(r.m_hitCollisionObject, child);
        if (!cs || r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        best = MakeHit(cs, r.m_hitPointLocal, n, r.m_hitFraction * length, child);
        found = true;
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    QueryFilter filter;
    const btCollisionObject* probe;
    std::vector<ColliderSlot*> found;

    OverlapCallback(const QueryFilter& f, const btCollisionObject* p) : filter(f), probe(p) {}
    bool needsCollision(btBroadphaseProxy* p) const override {
        return p->m_clientObject != probe && filter.Proxy(p);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        bool otherIs1 = w0->getCollisionObject() == probe;
        const btCollisionObject* o = otherIs1 ? w1->getCollisionObject() : w0->getCollisionObject();
        if (cp.getDistance() > 0) return 0;
        if (ColliderSlot* cs = filter.Accept(o, otherIs1 ? index1 : index0))
            if (std::find(found.begin(), found.end(), cs) == found.end()) found.push_back(cs);
        return 0;
    }
};

bool Direction(const Vector3& d, btVector3& out) {
    float len = glm::length(d);
    if (!(len > 1e-9f) || !std::isfinite(len)) return false;
    out = ToBt(d / len);
    return true;
}

float Length(float maxDistance) {
    if (!(maxDistance > 0)) return 0;
    return std::min(maxDistance, kMaxQueryDistance);
}
}  // namespace

static bool HitsTriggers(const PhysicsWorld& w, QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::Collide ||
           (q == QueryTriggerInteraction::UseGlobal && w.queriesHitTriggers);
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                           uint32_t layerMask, QueryTriggerInteraction triggers, RaycastHit* hit) {
    impl_->SyncStructure();
    btVector3 dir;
    float len = Length(maxDistance);
    if (!Direction(direction, dir) || len <= 0) return false;
    btVector3 from = ToBt(origin), to = from + dir * len;
    RayCallback cb({layerMask, HitsTriggers(*this, triggers), impl_.get()}, from, to, len);
    impl_->world.rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    if (hit) *hit = cb.best;
    return true;
}

void PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                              uint32_t layerMask, QueryTriggerInteraction triggers,
                              std::vector<RaycastHit>& out) {
    impl_->SyncStructure();
    btVector3 dir;
    float len = Length(maxDistance);
    if (!Direction(direction, dir) || len <= 0) return;
    btVector3 from = ToBt(origin), to = from + dir * len;
    RayCallback cb({layerMask, HitsTriggers(*this, triggers), impl_.get()}, from, to, len);
    size_t first = out.size();
    cb.all = &out;
    impl_->world.rayTest(from, to, cb);
    std::stable_sort(out.begin() + long(first), out.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
}

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                              float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers,
                              RaycastHit* hit) {
    impl_->SyncStructure();
    btVector3 dir;
    float len = Length(maxDistance);
    if (!Direction(direction, dir) || len <= 0 || !(radius > 0)) return false;
    btSphereShape sphere(radius);
    btVector3 from = ToBt(origin), to = from + dir * len;
    SweepCallback cb({layerMask, HitsTriggers(*this, triggers), impl_.get()}, len);
    impl_->world.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                                 btTransform(btQuaternion::getIdentity(), to), cb);
    if (!cb.found) return false;
    if (hit) *hit = cb.best;
    return true;
}

void PhysicsWorld::OverlapSphere(const Vector3& center, float radius, uint32_t layerMask,
                                 QueryTriggerInteraction triggers, std::vector<Collider*>& out) {
    impl_->SyncStructure();
    if (!(radius > 0)) return;
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCallback cb({layerMask, HitsTriggers(*this, triggers), impl_.get()}, &probe);
    impl_->world.contactTest(&probe, cb);
    std::sort(cb.found.begin(), cb.found.end(),
              [](const ColliderSlot* a, const ColliderSlot* b) { return a->seq < b->seq; });
    for (ColliderSlot* cs : cb.found) out.push_back(cs->collider);
}
