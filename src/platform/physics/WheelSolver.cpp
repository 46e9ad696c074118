// The wheel step, run in Bullet's pre-tick for each body with wheels: suspension and tyre
// impulses are solved together on a copy of the body's velocity, which is then written back
// (forces applied from this callback would pile up). Rows per wheel, Gauss-Seidel over the
// wheels of one body: an implicit spring-damper (an explicit damper with bike values flips sign
// every step), a hard bump stop at full travel, a joint brake-and-tyre row (separate rows let
// the bike creep down slopes), the lateral row, and a friction ellipse on the peak values.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/detail/PhysicsInternal.h"

namespace {
constexpr int kIterations = 10;
// Below this speed the tyre acts as static friction (no rest jitter, no creep).
constexpr float kStaticSpeed = 1.0f;

// Impulses on a velocity copy, applied as btRigidBody::applyImpulse would (linear and angular
// factors included: Bullet's own effective-mass helper ignores them).
struct BodyVelocity {
    btVector3 v, w, com, lf, af;
    btScalar im;
    btMatrix3x3 iI;
    btVector3 At(const btVector3& p) const { return v + w.cross(p - com); }
    void Apply(const btVector3& j, const btVector3& p) {
        v += j * lf * im;
        w += iI * ((p - com).cross(j * lf)) * af;
    }
    WheelRow Row(const btVector3& p, const btVector3& d) const {
        btVector3 r = p - com;
        WheelRow row;
        row.dir = d;
        row.rxd = r.cross(d);
        row.lin = d * lf * im;
        row.ang = iI * (r.cross(d * lf)) * af;
        row.K = d.dot(row.lin) + row.ang.dot(row.rxd);
        return row;
    }
    // Velocity of the contact point along the row, and an impulse along it.
    float Along(const WheelRow& row) const { return row.dir.dot(v) + row.rxd.dot(w); }
    void Push(const WheelRow& row, float impulse) {
        v += row.lin * impulse;
        w += row.ang * impulse;
    }
};

float Peak(const WheelFrictionCurve& c) { return c.stiffness * std::max(c.extremumValue, c.asymptoteValue); }

// Ground for a wheel: not its own body, not triggers, only the layers its object collides with.
template <class Base>
struct WheelCast : Base {
    const btCollisionObject* self;
    uint32_t mask;
    const PhysicsWorldImpl* world;
    ColliderSlot* hit = nullptr;
    WheelCast(const btVector3& a, const btVector3& b, const btCollisionObject* s, uint32_t m,
              const PhysicsWorldImpl* w)
        : Base(a, b), self(s), mask(m), world(w) {}
    bool Accepts(const btBroadphaseProxy* p) const {
        auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
        auto* sim = static_cast<const SimObject*>(o->getUserPointer());
        return o != self && sim && o->hasContactResponse() && (uint32_t(p->m_collisionFilterGroup) & mask);
    }
    ColliderSlot* Ground(const btCollisionObject* o, int child) const {
        ColliderSlot* cs = world->Resolve(o, child);
        if (!cs || !((mask >> (cs->collider->gameObject()->layer & 31)) & 1u)) return nullptr;
        return cs;
    }
};

struct WheelRay : WheelCast<btCollisionWorld::ClosestRayResultCallback> {
    WheelRay(const btVector3& a, const btVector3& b, const btCollisionObject* s, uint32_t m,
             const PhysicsWorldImpl* w)
        : WheelCast(a, b, s, m, w) {
        m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    bool needsCollision(btBroadphaseProxy* p) const override { return Accepts(p); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        ColliderSlot* cs =
            Ground(r.m_collisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
        if (!cs) return m_closestHitFraction;
        hit = cs;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
};

struct WheelSweep : WheelCast<btCollisionWorld::ClosestConvexResultCallback> {
    WheelSweep(const btVector3& a, const btVector3& b, const btCollisionObject* s, uint32_t m,
               const PhysicsWorldImpl* w)
        : WheelCast(a, b, s, m, w) {}
    bool needsCollision(btBroadphaseProxy* p) const override { return Accepts(p); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        ColliderSlot* cs =
            Ground(r.m_hitCollisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
        if (!cs) return m_closestHitFraction;
        hit = cs;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
    }
};

int LayerOf(const Component* c) { return c->gameObject() ? (c->gameObject()->layer & 31) : 0; }
// The body's pose and velocities at the start of the step, shared by its wheels.
struct WheelFrame {
    btRigidBody* body;
    const btTransform& T;
    const btMatrix3x3& basis;
    float gLen;
    btVector3 worldUp;
    btScalar h;
    const btVector3& v0;
    const btVector3& w0;
};

// Where a wheel's cast met the ground.
struct GroundContact {
    bool grounded = false;
    float centreDist = 0;
    btVector3 n, pt;
    ColliderSlot* ground = nullptr;
};
}  // namespace

struct WheelSolver {
    static bool& Grounded(WheelCollider* w) { return w->grounded_; }
    static void Airborne(WheelCollider* w, float I, float h) {
        // Free spin: the brake bleeds speed without reversing it.
        float dw = std::max(0.0f, w->brakeTorque) * h / I;
        float& om = w->omega_;
        om = std::fabs(om) <= dw ? 0 : om - std::copysign(dw, om);
        w->compression_ = 0;
        w->hit_ = WheelHit{};
    }
    static float Inertia(const WheelCollider* wc, float r) {
        return 0.5f * std::max(1e-3f, wc->mass) * r * r;
    }
    static void AdvanceSpinAngle(WheelCollider* wc, float h) {
        wc->spinAngle_ = std::fmod(wc->spinAngle_ + wc->omega_ * h, 2 * Mathf::PI);
    }

    // ---- spin: motor torque and bearing damping, within the top speed
    static void DriveSpin(WheelCollider* wc, float I, float h) {
        float& om = wc->omega_;
        om += wc->motorTorque * h / I;
        om /= 1 + std::max(0.0f, wc->wheelDampingRate) * h / I;
        const float maxOmega = std::max(0.0f, wc->maxRpm) * 2 * Mathf::PI / 60;
        om = std::clamp(om, -maxOmega, maxOmega);
    }

    static GroundContact CastToGround(const PhysicsWorldImpl* impl, btCollisionWorld& world,
                                      const btRigidBody* o, const WheelCollider* wc, const btVector3& H,
                                      const btVector3& u, float r, float L, uint32_t wheelMask) {
        GroundContact c;
        if (wc->sphereCast) {
            // Swept from one radius above the top so that it rarely starts inside the ground.
            btSphereShape sphere(r);
            btVector3 a = H + u * r, e = H - u * L;
            WheelSweep cb(a, e, o, wheelMask, impl);
            world.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), a),
                                  btTransform(btQuaternion::getIdentity(), e), cb);
            if ((c.grounded = cb.hasHit() && cb.hit)) {
                c.centreDist = cb.m_closestHitFraction * (L + r) - r;
                c.n = cb.m_hitNormalWorld;
                c.pt = cb.m_hitPointWorld;
                c.ground = cb.hit;
            }
        } else {
            btVector3 e = H - u * (L + r);
            WheelRay cb(H, e, o, wheelMask, impl);
            world.rayTest(H, e, cb);
            if ((c.grounded = cb.hasHit() && cb.hit)) {
                c.centreDist = cb.m_closestHitFraction * (L + r) - r;
                c.n = cb.m_hitNormalWorld;
                c.pt = cb.m_hitPointWorld;
                c.ground = cb.hit;
            }
        }
        return c;
    }

    // ---- suspension: contact frame, spring-damper row and bump stop of a grounded wheel
    static void SetupSuspension(WheelCollider* wc, WheelScratch& s, const WheelFrame& fr,
                                const BodyVelocity& bv, const GroundContact& c, const btVector3& H,
                                const btVector3& u, const btVector3& fw, float r, float L) {
        const btVector3& n = c.n;
        const float h = fr.h;
        const float x = L - c.centreDist;  // compression; above L the wheel has bottomed out
        const float xc = std::min(x, L);
        wc->compression_ = std::max(0.0f, xc);
        s.u = u;
        s.p = H - u * (L - xc + r - wc->forceAppPointDistance);
        btVector3 f = fw - n * n.dot(fw);
        if (f.length2() < 1e-8f) f = n.cross(fr.basis * btVector3(1, 0, 0));
        s.f = f.normalized();
        s.s = n.cross(s.f).normalized();

        const float k = std::max(0.0f, wc->suspensionSpring.spring),
                    cd = std::max(0.0f, wc->suspensionSpring.damper);
        const float F0 = wc->sprungMass_ * fr.gLen * std::max<btScalar>(0, u.dot(fr.worldUp));
        const float e = xc - Mathf::Clamp01(wc->suspensionSpring.targetPosition) * L;
        const float xdot0 = -u.dot(fr.v0 + fr.w0.cross(s.p - bv.com));
        // Reported: explicit spring and damper at the start of the step (barely depends on h).
        wc->hit_.force = std::max(0.0f, F0 + k * e + cd * xdot0);
        const float soft = cd + h * k;
        s.gam = soft > 0 ? 1.0f / (h * soft) : 1e9f;
        s.bias = soft > 0 ? -(F0 + k * e) / soft : 0;
        s.bumpTarget = (x - L) / h * (x > L ? 0.2f : 1.0f);
        s.rowN = bv.Row(s.p, u);
        s.rowF = bv.Row(s.p, s.f);
        s.rowS = bv.Row(s.p, s.s);
        s.Kn = s.rowN.K;
        s.Kf = s.rowF.K;
        s.Ks = s.rowS.K;
        wc->hit_.point = ToVec(c.pt);
        wc->hit_.normal = ToVec(n);
        wc->hit_.forwardDir = ToVec(s.f);
        wc->hit_.sidewaysDir = ToVec(s.s);
        wc->hit_.collider = c.ground->collider;
    }

    // ---- tyre: slips from the predicted velocities and the friction they allow
    static void SetupTyre(WheelCollider* wc, WheelScratch& s, const WheelFrame& fr, const BodyVelocity& bv,
                          const btVector3& n, float r) {
        s.lamN = s.lamB = s.brk = s.jx = s.jy = 0;
        btVector3 vp = bv.At(s.p);
        float vl = s.f.dot(vp), vs = s.s.dot(vp), wr = wc->omega_ * r;
        wc->hit_.forwardSlip = (vl - wr) / std::max({std::fabs(vl), std::fabs(wr), 0.1f});
        wc->hit_.sidewaysSlip = std::atan2(vs, std::max(std::fabs(vl), 0.5f));
        float wx = Mathf::Clamp01(1 - std::max(std::fabs(vl), std::fabs(wr)) / kStaticSpeed);
        float wy = Mathf::Clamp01(1 - std::max(std::fabs(vl), std::fabs(vs)) / kStaticSpeed);
        s.muX = std::max(wc->forwardFriction.Evaluate(wc->hit_.forwardSlip), wx * Peak(wc->forwardFriction));
        s.muY =
            std::max(wc->sidewaysFriction.Evaluate(wc->hit_.sidewaysSlip), wy * Peak(wc->sidewaysFriction));
        s.peakX = Peak(wc->forwardFriction);
        s.peakY = Peak(wc->sidewaysFriction);
        s.wheelWeight = wc->mass * fr.gLen * fr.h * float(n.dot(fr.worldUp));
    }

    /// Spin, ground cast, suspension and tyre set-up of one wheel; true when it takes part in the
    /// solve (grounded, with a suspension axis the constraints leave free).
    static bool Prepare(PhysicsWorldImpl* impl, ColliderSlot* cs, const WheelFrame& fr,
                        const BodyVelocity& bv) {
        WheelCollider* wc = cs->wheel;
        WheelScratch& s = cs->ws;
        s.active = false;
        const float h = fr.h;
        const float r = std::max(1e-3f, wc->radius), L = std::max(0.0f, wc->suspensionDistance);
        const float I = Inertia(wc, r);
        DriveSpin(wc, I, h);

        const uint32_t wheelMask = impl->matrix[size_t(LayerOf(wc) & 31)];
        const btVector3 H = fr.T(cs->hubLocal), u = fr.basis * cs->upLocal;
        const btVector3 fw = (fr.basis * cs->forwardLocal).rotate(u, wc->steerAngle * Mathf::Deg2Rad);
        GroundContact c = CastToGround(impl, impl->world, fr.body, wc, H, u, r, L, wheelMask);
        Grounded(wc) = c.grounded;
        if (!c.grounded) {
            Airborne(wc, I, h);
            AdvanceSpinAngle(wc, h);
            return false;
        }
        c.n.normalize();
        SetupSuspension(wc, s, fr, bv, c, H, u, fw, r, L);
        if (s.Kn < 1e-6f * bv.im) {  // suspension axis frozen by the constraints
            AdvanceSpinAngle(wc, h);
            return false;
        }
        SetupTyre(wc, s, fr, bv, c.n, r);
        s.active = true;
        return true;
    }

    // One Gauss-Seidel pass of a wheel's rows.
    static void SolveSuspension(WheelScratch& s, BodyVelocity& bv) {
        const WheelRow& rn = s.rowN;
        float d = -(bv.Along(rn) + s.gam * s.lamN + s.bias) / (s.Kn + s.gam);  // spring-damper
        float nl = std::max(0.0f, s.lamN + d);
        bv.Push(rn, nl - s.lamN);
        s.lamN = nl;
        d = -(bv.Along(rn) - s.bumpTarget) / s.Kn;  // bump stop
        nl = std::max(0.0f, s.lamB + d);
        bv.Push(rn, nl - s.lamB);
        s.lamB = nl;
    }

    static void SolveTyre(WheelCollider* wc, WheelScratch& s, BodyVelocity& bv, float h) {
        float& om = wc->omega_;
        const float r = std::max(1e-3f, wc->radius), I = Inertia(wc, r);
        const WheelRow &rf = s.rowF, &rs = s.rowS;
        const float N = std::max(0.0f, s.lamN + s.lamB + s.wheelWeight);
        const float X = s.muX * N, Y = s.muY * N, lim = std::max(0.0f, wc->brakeTorque) * h;
        const float Kf = s.Kf;
        const float wFree = om + (s.jx * r + s.brk) / I;  // without this step's tyre and brake
        // First try: the brake holds the wheel still.
        float nj = Kf > 0 ? std::clamp(s.jx - bv.Along(rf) / Kf, -X, X) : s.jx;
        float B = I * wFree - nj * r;
        if (lim > 0 && std::fabs(B) <= lim) {
            bv.Push(rf, nj - s.jx);
            s.jx = nj;
            s.brk = B;
            om = 0;
        } else {
            // The brake slips (or there is none): saturated brake, tyre row on a free wheel.
            s.brk = std::clamp(I * wFree - s.jx * r, -lim, lim);
            om = wFree - (s.jx * r + s.brk) / I;
            float rel = om * r - bv.Along(rf);
            nj = std::clamp(s.jx + rel / (r * r / I + Kf), -X, X);
            float dj = nj - s.jx;
            bv.Push(rf, dj);
            om -= dj * r / I;
            s.jx = nj;
            if (lim > 0) {  // may now stop the wheel, never reverse it
                float nb = std::clamp(s.brk + om * I, -lim, lim);
                om -= (nb - s.brk) / I;
                s.brk = nb;
            }
        }
        if (s.Ks > 1e-6f * bv.im) {
            nj = std::clamp(s.jy - bv.Along(rs) / s.Ks, -Y, Y);
            bv.Push(rs, nj - s.jy);
            s.jy = nj;
        }
        const float PX = s.peakX * N, PY = s.peakY * N;
        float q = (PX > 0 ? s.jx * s.jx / (PX * PX) : 0) + (PY > 0 ? s.jy * s.jy / (PY * PY) : 0);
        if (q > 1) {  // combined slip: the peak friction ellipse
            float sc = 1 / std::sqrt(q), dx = s.jx * (sc - 1), dy = s.jy * (sc - 1);
            bv.Push(rf, dx);
            bv.Push(rs, dy);
            om -= dx * r / I;
            s.jx += dx;
            s.jy += dy;
        }
    }
};

void PhysicsWorldImpl::StepWheels(BodySlot* b, btScalar h, btVector3& v, btVector3& w, const btVector3& v0,
                                  const btVector3& w0) {
    btRigidBody* o = b->sim.object.get();
    const btTransform& T = o->getCenterOfMassTransform();
    const btMatrix3x3& basis = T.getBasis();
    const btVector3 g = o->getGravity();
    const float gLen = g.length();
    const btVector3 worldUp = gLen > 0 ? -g / gLen : basis * btVector3(0, 1, 0);
    const WheelFrame frame{o, T, basis, gLen, worldUp, h, v0, w0};
    BodyVelocity bv{v,
                    w,
                    o->getCenterOfMassPosition(),
                    o->getLinearFactor(),
                    o->getAngularFactor(),
                    o->getInvMass(),
                    o->getInvInertiaTensorWorld()};
    bool any = false;
    for (ColliderSlot* cs : b->wheels) any = WheelSolver::Prepare(this, cs, frame, bv) || any;

    for (int it = 0; any && it < kIterations; ++it)
        for (ColliderSlot* cs : b->wheels) {
            if (!cs->ws.active) continue;
            WheelSolver::SolveSuspension(cs->ws, bv);
            WheelSolver::SolveTyre(cs->wheel, cs->ws, bv, h);
        }

    for (ColliderSlot* cs : b->wheels)
        if (cs->ws.active) WheelSolver::AdvanceSpinAngle(cs->wheel, h);
    v = bv.v;
    w = bv.w;
}
