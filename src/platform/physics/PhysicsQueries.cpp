// Ray casts, sphere casts and overlap tests.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/detail/PhysicsInternal.h"

namespace {
// Very long rays lose precision in Bullet's fractions; tracks are far smaller than this.
constexpr float kMaxQueryDistance = 10000;
// Length of the first, cheap part of a long closest-hit ray cast.
constexpr float kNearLeg = 4;

// Filters in two stages. Proxy drops a whole object early by its trigger kind and group bits;
// Accept then checks the layer of the very collider that was hit, which it can do only once the
// child index is known.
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
        // The mask has one bit per layer, so mask 4 accepts layer 2. The & 31 keeps the shift
        // below the width of the type, beyond which the result is undefined.
        if (!((mask >> (cs->collider->gameObject()->layer & 31)) & 1u)) return nullptr;
        return cs;
    }
};

// Bullet uses this one field for a mesh's triangle index and for a compound's child index; -1
// stands for a plain shape with no such part.
int ChildOf(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : -1; }

RaycastHit MakeHit(ColliderSlot* cs, const btVector3& point, const btVector3& normal, float distance,
                   int child) {
    RaycastHit h;
    h.point = ToVec(point);
    // A zero normal is passed through, since normalising it would divide by zero.
    h.normal = ToVec(normal.length2() > 0 ? normal.normalized() : normal);
    h.distance = distance;
    h.collider = cs->collider;
    // The index names a triangle only for a mesh in its own object; in other cases it may be a
    // compound's child number, which callers must not see as a triangle.
    h.triangleIndex = (cs->own && cs->shape.isMesh) ? child : -1;
    return h;
}

// Exact ray tests for boxes and spheres, much cheaper than Bullet's general convex cast. A ray
// that starts inside a shape does not hit it (as with Bullet's own tests). `t` is the fraction
// of the segment from `o` to `o + d`, in the shape's frame.
bool RayBox(const btVector3& o, const btVector3& d, const btVector3& half, float& t, btVector3& n) {
    // Clips the segment against the box's three pairs of faces; tmin and tmax bound what remains
    // inside. From (0,0,-5) along (0,0,10) with half size 1, the z faces give 0.4 and 0.6, so t is
    // 0.4 and the normal is (0,0,-1). A box behind the start makes tmax negative and fails the
    // test against tmin.
    float tmin = 0, tmax = 1;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to these faces would divide by nearly zero. It either lies outside them
        // for its whole length, which is a miss, or is not limited by them.
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < -half[i] || o[i] > half[i]) return false;
            continue;
        }
        float t1 = (-half[i] - o[i]) / d[i], t2 = (half[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        // The axis is recorded only when a face is entered after the start, so an axis still at -1
        // at the end means that no face was crossed on the way in.
        if (t1 > tmin) {
            tmin = t1;
            axis = i;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    if (axis < 0) return false;  // started inside
    t = tmin;
    n.setZero();
    n[axis] = d[axis] > 0 ? -1.0f : 1.0f;
    return true;
}

bool RaySphere(const btVector3& o, const btVector3& d, float r, float& t, btVector3& n) {
    // Solves a*t*t + 2*b*t + c = 0 for the nearer root. From (0,0,-5) along (0,0,10) with radius
    // 1: a = 100, b = -50, c = 24, the discriminant is 100 and t = (50 - 10) / 100 = 0.4.
    float a = d.length2(), b = o.dot(d), c = o.length2() - r * r;
    if (c <= 0 || a <= 0) return false;  // started inside
    float disc = b * b - a * c;
    // A negative discriminant means the line misses the sphere; a positive b means the ray heads
    // away from the centre, so the sphere lies behind it.
    if (disc < 0 || b > 0) return false;
    t = (-b - std::sqrt(disc)) / a;
    if (t < 0 || t > 1) return false;
    n = (o + d * t).normalized();
    return true;
}

// Collects ray hits in one of three modes: closest by default, every hit when `all` is set, or the
// mere fact of a hit with anyHit. Box and sphere tests made here and Bullet's own tests both end
// in Report and share m_closestHitFraction, so a near hit from either one shortens the search for
// the other.
struct RayCallback : btCollisionWorld::RayResultCallback {
    QueryFilter filter;
    btVector3 from, to;
    float length;
    std::vector<RaycastHit>* all = nullptr;
    bool anyHit = false;  // only whether something is hit: the first hit ends the test
    RaycastHit best;

    RayCallback(const QueryFilter& f, const btVector3& a, const btVector3& b, float len)
        : filter(f), from(a), to(b), length(len) {
        m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    // Returning false makes Bullet skip the object, whether it was filtered out or has already
    // been tested here. The cast is needed because Bullet declares this hook const, while the
    // tests store their hits in the callback.
    bool needsCollision(btBroadphaseProxy* p) const override {
        if ((anyHit && m_collisionObject) || !filter.Proxy(p)) return false;
        // Boxes and spheres are tested here; Bullet gets the rest.
        return !const_cast<RayCallback*>(this)->TestSimpleShapes(
            static_cast<btCollisionObject*>(p->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        int child = ChildOf(r.m_localShapeInfo);
        // Normals given in the object's frame have to be rotated into world space; the rotation
        // alone is applied, because a direction has no position.
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return Report(r.m_collisionObject, child, r.m_hitFraction, n);
    }

private:
    // The returned fraction is where Bullet cuts the ray for later tests. A rejected hit returns
    // the old value, so a collider on a masked-out layer does not hide what lies behind it.
    btScalar Report(const btCollisionObject* o, int child, float fraction, const btVector3& normal) {
        ColliderSlot* cs = filter.Accept(o, child);
        if (!cs || fraction > m_closestHitFraction) return m_closestHitFraction;
        if (anyHit) {  // a zero fraction makes Bullet skip every later object and triangle
            m_collisionObject = o;
            m_closestHitFraction = 0;
            return 0;
        }
        RaycastHit h = MakeHit(cs, from.lerp(to, fraction), normal, fraction * length, child);
        // The fraction is left as it was, so farther objects are still reported. m_collisionObject
        // stays unset too, so hasHit() cannot be used in this mode.
        if (all) {
            all->push_back(h);
            return m_closestHitFraction;
        }
        best = h;
        m_collisionObject = o;
        m_closestHitFraction = fraction;
        return fraction;
    }
    static bool Simple(const btCollisionShape* s) {
        return s->getShapeType() == BOX_SHAPE_PROXYTYPE || s->getShapeType() == SPHERE_SHAPE_PROXYTYPE;
    }
    void TestShape(const btCollisionObject* o, const btCollisionShape* shape, const btTransform& pose,
                   int child) {
        // Moves the segment into the shape's frame instead of moving the shape. A rotation and
        // shift keep proportions, so the fraction t holds in world space unchanged and only the
        // normal is turned back.
        btTransform inv = pose.inverse();
        btVector3 lo = inv(from), ld = inv.getBasis() * (to - from), n;
        float t;
        bool hit =
            shape->getShapeType() == BOX_SHAPE_PROXYTYPE
                ? RayBox(lo, ld, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), t, n)
                : RaySphere(lo, ld, static_cast<const btSphereShape*>(shape)->getRadius(), t, n);
        if (hit) Report(o, child, t, pose.getBasis() * n);
    }
    // True when every shape of the object was simple and has been tested.
    bool TestSimpleShapes(const btCollisionObject* o) {
        const btCollisionShape* shape = o->getCollisionShape();
        const btTransform& pose = o->getWorldTransform();
        if (Simple(shape)) {
            TestShape(o, shape, pose, -1);
            return true;
        }
        if (shape->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) return false;
        auto* compound = static_cast<const btCompoundShape*>(shape);
        // Checks all children before testing any. If a mixed compound were tested halfway and then
        // left to Bullet, its boxes and spheres would be reported twice.
        for (int i = 0; i < compound->getNumChildShapes(); ++i)
            if (!Simple(compound->getChildShape(i))) return false;
        for (int i = 0; i < compound->getNumChildShapes(); ++i)
            TestShape(o, compound->getChildShape(i), pose * compound->getChildTransform(i), i);
        return true;
    }
};

// Keeps the closest accepted hit of a swept shape and narrows Bullet's search with each one.
// Rejected colliders leave the fraction unchanged, so the sweep passes through them.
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
        // Despite its name, m_hitPointLocal is a world position in Bullet's sweep results, so it
        // needs no transform, unlike the normal.
        best = MakeHit(cs, r.m_hitPointLocal, n, r.m_hitFraction * length, child);
        found = true;
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }
};

// Gathers the distinct colliders that touch the probe object. Bullet may report the probe as
// either side of a contact, so each result first works out which side is the other object.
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
        // Contact points with a positive distance are near misses within Bullet's margin, not
        // overlaps.
        if (cp.getDistance() > 0) return 0;
        // One collider can produce several contact points, so it is added only if it is not in the
        // list yet.
        if (ColliderSlot* cs = filter.Accept(o, otherIs1 ? index1 : index0))
            if (std::find(found.begin(), found.end(), cs) == found.end()) found.push_back(cs);
        return 0;
    }
};

// Writes a unit vector to out, or returns false for a direction that has none. The negated
// comparison also catches NaN, and isfinite catches infinite components; out is then left unset.
bool Direction(const Vector3& d, btVector3& out) {
    float len = glm::length(d);
    if (!(len > 1e-9f) || !std::isfinite(len)) return false;
    out = ToBt(d / len);
    return true;
}

// Turns negative, zero and NaN distances into 0, which callers treat as no hit. The default of
// infinity becomes 10000, so the end point stays finite.
float Length(float maxDistance) {
    if (!(maxDistance > 0)) return 0;
    return std::min(maxDistance, kMaxQueryDistance);
}
}  // namespace

// Ignore matches neither test and gives false; the world's flag matters only for UseGlobal.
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
    const QueryFilter filter{layerMask, HitsTriggers(*this, triggers), impl_.get()};
    btVector3 from = ToBt(origin);
    // Bullet walks everything the whole segment's box touches, so a long probe costs far more than
    // a short one. Most probes hit close by: try the near part first; its closest hit is the
    // closest of the whole ray.
    if (len > kNearLeg) {
        btVector3 nearTo = from + dir * kNearLeg;
        RayCallback nearCb(filter, from, nearTo, kNearLeg);
        // Without a hit record the order of hits does not matter, so the first accepted one ends
        // the cast.
        nearCb.anyHit = !hit;
        impl_->world.rayTest(from, nearTo, nearCb);
        // With maxDistance 100, a wall 3 metres away is hit at fraction 0.75 of the 4 metre leg,
        // reported as distance 3, and the long cast is never made.
        if (nearCb.hasHit()) {
            if (hit) *hit = nearCb.best;
            return true;
        }
    }
    // Starts again from the origin, not from the end of the near leg, so that fraction times
    // length is still the distance from the origin.
    btVector3 to = from + dir * len;
    RayCallback cb(filter, from, to, len);
    cb.anyHit = !hit;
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
    // Remembers where the new hits begin, so entries the caller already had in out keep their
    // places and are left out of the sort.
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
    // A sphere without a positive radius, including NaN, is a miss and not a plain ray cast.
    if (!Direction(direction, dir) || len <= 0 || !(radius > 0)) return false;
    btSphereShape sphere(radius);
    btVector3 from = ToBt(origin), to = from + dir * len;
    SweepCallback cb({layerMask, HitsTriggers(*this, triggers), impl_.get()}, len);
    // Both ends have the same rotation, so the sweep is a pure shift and the fraction maps
    // directly to the distance the centre travels.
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
    // The probe is a temporary object that is not added to the world; contactTest checks it
    // against the world's objects, and cb keeps its address to tell it from them.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCallback cb({layerMask, HitsTriggers(*this, triggers), impl_.get()}, &probe);
    impl_->world.contactTest(&probe, cb);
    // Orders the result by seq, so it does not depend on the order in which Bullet happens to
    // visit objects.
    std::sort(cb.found.begin(), cb.found.end(),
              [](const ColliderSlot* a, const ColliderSlot* b) { return a->seq < b->seq; });
    for (ColliderSlot* cs : cb.found) out.push_back(cs->collider);
}
