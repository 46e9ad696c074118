// Collision and trigger events: touching pairs after each step, compared with the step before.
#include <algorithm>

#include "platform/Overrides.h"
#include "platform/physics/Collision.h"
#include "platform/physics/detail/PhysicsInternal.h"

namespace {
// Bullet keeps points a little apart from the surface; closer than this counts as touching.
constexpr float kTouchDistance = 0.01f;

// Whether the component's class has a handler for an event of this kind (0 enter, 1 stay, 2 exit).
bool Handles(Component* c, int kind, bool trigger) {
    using CollisionFn = void (Component::*)(const Collision&);
    using TriggerFn = void (Component::*)(Collider*);
    // Both tables are indexed by the event kind, so their order must match the numbers
    // DispatchEvents puts into its events.
    static const CollisionFn collision[3] = {&Component::OnCollisionEnter, &Component::OnCollisionStay,
                                             &Component::OnCollisionExit};
    static const TriggerFn triggers[3] = {&Component::OnTriggerEnter, &Component::OnTriggerStay,
                                          &Component::OnTriggerExit};
    return trigger ? Overrides(c, triggers[kind]) : Overrides(c, collision[kind]);
}

// Velocity of the object at world point p, as linear velocity plus spin cross the offset from the
// centre of mass. Non-kinematic bodies use the stored preV and preW instead of Bullet's current
// velocities. With preV zero, preW (0,1,0) and an offset of (0,0,2) the result is (2,0,0).
// Anything neither dynamic nor kinematic counts as standing still.
btVector3 PointVelocity(const SimObject* s, const btVector3& p) {
    if (!s || !s->object) return btVector3(0, 0, 0);
    if (s->kind == SimObject::Kind::Body && s->body && !s->body->kinematic)
        return s->body->preV + s->body->preW.cross(p - s->object->getCenterOfMassPosition());
    if (s->object->isKinematicObject())
        return s->object->getVelocityInLocalPoint(p - s->object->getCenterOfMassPosition());
    return btVector3(0, 0, 0);
}
}  // namespace

// Rebuilds the contact list from Bullet's manifolds, sorts it by collider pair and folds each run
// of equal pairs into one Pair. DispatchEvents relies on that order and on the index ranges stored
// here, so this has to run first.
void PhysicsWorldImpl::GatherContacts() {
    contacts.clear();
    int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        auto* s0 = static_cast<SimObject*>(m->getBody0()->getUserPointer());
        auto* s1 = static_cast<SimObject*>(m->getBody1()->getUserPointer());
        if (!s0 || !s1) continue;
        bool trigger = s0->kind == SimObject::Kind::Trigger || s1->kind == SimObject::Kind::Trigger;
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            // A trigger needs real overlap, while solid shapes also count across a small gap: a
            // distance of 0.005 is a collision contact but not a trigger contact.
            if (pt.getDistance() >= (trigger ? 0.0f : kTouchDistance)) continue;
            ColliderSlot* a = Resolve(m->getBody0(), pt.m_index0);
            ColliderSlot* b = Resolve(m->getBody1(), pt.m_index1);
            if (!a || !b || a == b) continue;
            // Normal on B points toward A; the impulse it carries pushes A.
            btVector3 n0 = pt.m_normalWorldOnB;
            btVector3 j0 = n0 * pt.getAppliedImpulse() +
                           pt.m_lateralFrictionDir1 * pt.m_appliedImpulseLateral1 +
                           pt.m_lateralFrictionDir2 * pt.m_appliedImpulseLateral2;
            if (trigger) j0.setZero();
            btVector3 point = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
            // The lower seq goes first, so a pair has one key whichever body Bullet lists first:
            // colliders 7 and 3 are stored as (3, 7). Normal and impulse are stated for side A, so
            // swapping the sides negates both.
            if (a->seq < b->seq)
                contacts.push_back({a->seq, b->seq, a, b, point, n0, j0, pt.getDistance(), trigger, 0});
            else
                contacts.push_back({b->seq, a->seq, b, a, point, -n0, -j0, pt.getDistance(), trigger, 0});
        }
    }
    // Stable by the gathering order, without the scratch buffer std::stable_sort allocates.
    for (size_t i = 0; i < contacts.size(); ++i) contacts[i].order = uint32_t(i);
    // Brings all contacts of a pair together, even when they come from different manifolds. The
    // unique order value breaks the last tie, which makes the result fully determined.
    std::sort(contacts.begin(), contacts.end(), [](const ContactRec& x, const ContactRec& y) {
        if (x.seqA != y.seqA) return x.seqA < y.seqA;
        return x.seqB != y.seqB ? x.seqB < y.seqB : x.order < y.order;
    });

    // Keeps the last step's pairs for comparison and reuses the older buffer. Calling this twice
    // without dispatching in between would lose the enters and exits of the first call.
    std::swap(pairs, previousPairs);
    pairs.clear();
    for (size_t i = 0; i < contacts.size();) {
        size_t j = i;
        Pair p{contacts[i].seqA,
               contacts[i].seqB,
               contacts[i].a->collider,
               contacts[i].b->collider,
               contacts[i].trigger,
               i,
               0};
        btVector3 impulse(0, 0, 0), centroid(0, 0, 0);
        // Advances j to the end of the run, so first and count mark this pair's slice of contacts.
        // Keys (1,2), (1,2), (1,4) give one pair with first 0 and count 2, and another with first
        // 2 and count 1. The run holds at least contact i, so the division below has no zero
        // count.
        for (; j < contacts.size() && contacts[j].seqA == p.seqA && contacts[j].seqB == p.seqB; ++j) {
            impulse += contacts[j].impulseOnA;
            centroid += contacts[j].point;
        }
        p.count = j - i;
        centroid /= btScalar(p.count);
        p.impulseOnA = ToVec(impulse);
        // One relative velocity per pair, taken at the average contact point and not at each
        // contact.
        p.velocityBMinusA =
            ToVec(PointVelocity(contacts[i].b->sim, centroid) - PointVelocity(contacts[i].a->sim, centroid));
        pairs.push_back(p);
        i = j;
    }
}

// Compares the current and previous pair lists to get enter, stay and exit events, then delivers
// each to both sides. Events hold pointers into those two vectors, so neither may be resized or
// swapped until delivery ends.
void PhysicsWorldImpl::DispatchEvents() {
    events.clear();
    auto less = [](const Pair& x, const Pair& y) {
        return x.seqA != y.seqA ? x.seqA < y.seqA : x.seqB < y.seqB;
    };
    size_t i = 0, k = 0;
    // Merges two lists sorted by the same key. With (1,2), (1,4) before and (1,2), (3,5) now, the
    // walk yields a stay for (1,2), an exit for (1,4) and an enter for (3,5).
    while (i < pairs.size() || k < previousPairs.size()) {
        if (k >= previousPairs.size() || (i < pairs.size() && less(pairs[i], previousPairs[k]))) {
            events.push_back({0, &pairs[i++]});
        } else if (i >= pairs.size() || less(previousPairs[k], pairs[i])) {
            events.push_back({2, &previousPairs[k++]});
        } else {
            events.push_back({1, &pairs[i++]});
            ++k;
        }
    }
    if (events.empty()) return;

    // Only components whose class handles this kind of event: most touching pairs (a bike on the
    // ground) have none on one side, which then needs neither its contact list nor any call.
    auto collectReceivers = [this](Collider* c, int kind, bool trigger) {
        // Receivers are gathered before any handler runs, so a handler that adds or removes
        // components does not disturb the loop over the object's component list.
        receivers.clear();
        auto add = [&](GameObject* go) {
            for (auto& comp : go->components())
                if (Handles(comp.get(), kind, trigger)) receivers.push_back(Ref<Component>(comp.get()));
        };
        GameObject* go = c->gameObject();
        add(go);
        Rigidbody* rb = c->attachedRigidbody();
        // A collider on a child object also notifies the object that holds its rigidbody. The
        // comparison stops a collider on the body's own object from delivering twice.
        if (rb && rb->gameObject() != go) add(rb->gameObject());
    };
    auto send = [this](int kind, bool trigger, Collider* other) {
        for (size_t r = 0; r < receivers.size(); ++r) {
            Component* comp = receivers[r].get();
            // Tested right before each call, because an earlier handler in this loop may have
            // disabled or destroyed this component.
            if (!comp || !comp->isActiveAndEnabled() || comp->IsDestroying()) continue;
            if (trigger) {
                if (kind == 0) comp->OnTriggerEnter(other);
                if (kind == 1) comp->OnTriggerStay(other);
                if (kind == 2) comp->OnTriggerExit(other);
            } else {
                if (kind == 0) comp->OnCollisionEnter(scratch);
                if (kind == 1) comp->OnCollisionStay(scratch);
                if (kind == 2) comp->OnCollisionExit(scratch);
            }
        }
    };
    // Rewrites the one shared Collision as seen from self, so a handler that wants the data later
    // must copy it. Pair values are stated for A: an impulse of (0,5,0) reaches B as (0,-5,0).
    auto fill = [this](const Pair& p, Collider* self, Collider* other, bool selfIsA, bool withContacts) {
        scratch.collider = other;
        scratch.thisCollider = self;
        scratch.rigidbody = other->attachedRigidbody();
        scratch.gameObject = other->gameObject();
        scratch.transform = other->transform();
        scratch.contacts.clear();
        float sign = selfIsA ? 1.0f : -1.0f;
        scratch.impulse = withContacts ? p.impulseOnA * sign : Vector3(0);
        scratch.relativeVelocity = withContacts ? p.velocityBMinusA * sign : Vector3(0);
        // An exit pair comes from the previous step, and its first and count refer to a contact
        // list that has since been rebuilt, so they must not be used here.
        if (!withContacts) return;
        for (size_t c = p.first; c < p.first + p.count; ++c) {
            const ContactRec& r = contacts[c];
            scratch.contacts.push_back(
                {ToVec(r.point), ToVec(r.normalOnA * sign), r.separation, self, other});
        }
    };

    // Handlers may add or remove colliders; the pair lists stay as they are until the next step.
    for (const Event& e : events) {
        Collider* a = e.pair->a.get();
        Collider* b = e.pair->b.get();
        if (!a || !b) continue;
        bool withContacts = e.kind != 2;
        for (int side = 0; side < 2; ++side) {
            Collider* self = side == 0 ? a : b;
            Collider* other = side == 0 ? b : a;
            // Handlers of the first side may have destroyed either collider, which would leave the
            // raw pointers a and b dangling for the second side.
            if (!e.pair->a.get() || !e.pair->b.get()) break;
            collectReceivers(self, e.kind, e.pair->trigger);
            if (receivers.empty()) continue;
            if (!e.pair->trigger) fill(*e.pair, self, other, side == 0, withContacts);
            send(e.kind, e.pair->trigger, other);
        }
    }
}
