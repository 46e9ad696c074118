#pragma once
// Bullet-side records of the physics world. Only the physics sources include this header.
#include <btBulletDynamicsCommon.h>

#include <array>
#include <memory>
#include <vector>

#include "platform/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

class btTriangleIndexVertexArray;
struct btTriangleInfoMap;

inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 ToVec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion ToQuat(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(const Vector3& p, const Quaternion& q) { return btTransform(ToBt(q), ToBt(p)); }

struct BodySlot;
struct ColliderSlot;

/// One Bullet object: a Rigidbody (compound of its colliders), or a collider of its own
/// (static, or a trigger, which follows its Transform).
struct SimObject {
    enum class Kind { Body, Static, Trigger };
    Kind kind = Kind::Static;
    std::unique_ptr<btRigidBody> object;
    BodySlot* body = nullptr;        // Body; for a trigger, the body it rides on (may be null)
    ColliderSlot* single = nullptr;  // Static and Trigger
    int layer = 0;                   // decides what it touches (the layer collision matrix)
    uint32_t queryBits = 0;          // layers of its colliders, for ray casts
    bool inWorld = false;
    bool Moving() const { return kind == Kind::Body || (kind == Kind::Trigger && body); }
    bool Dynamic() const;
};

/// A collider's Bullet shape and the data it points into.
struct ShapeData {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionShape> innerShape;  // the mesh inside a scaled or offset shape
    std::unique_ptr<btTriangleIndexVertexArray> triangles;
    std::unique_ptr<btTriangleInfoMap> edges;
    std::vector<float> vertices;
    std::vector<int> indices;
    std::vector<float> heights;
    btTransform offset = btTransform::getIdentity();  // shape frame in the collider object's frame
    float volume = 0;
    bool isMesh = false;
};

/// One solver direction at a wheel's contact: the body's response to a unit impulse along it.
struct WheelRow {
    btVector3 dir, rxd, lin, ang;  // direction, lever × direction, linear and angular response
    float K = 0;                   // inverse effective mass
};

/// Per-step solver values of one wheel.
struct WheelScratch {
    btVector3 p, u, f, s;
    WheelRow rowN, rowF, rowS;
    float gam = 0, bias = 0, bumpTarget = 0, Kn = 0, Kf = 0, Ks = 0, peakX = 0, peakY = 0, wheelWeight = 0,
          lamN = 0, lamB = 0, brk = 0, jx = 0, jy = 0, muX = 0, muY = 0;
    bool active = false;
};

struct ColliderSlot {
    Collider* collider = nullptr;
    WheelCollider* wheel = nullptr;  // set for wheels, which have no shape
    uint64_t seq = 0;
    bool dirty = true;  // the shape must be rebuilt
    bool attached = false;
    BodySlot* owner = nullptr;
    bool trigger = false;
    ShapeData shape;
    SimObject* sim = nullptr;  // where the shape lives
    int child = -1;            // index in the body's compound
    std::unique_ptr<SimObject> own;
    uint64_t seenChange = ~0ull;
    int layer = 0;  // of the collider's object, followed every step
    // Pose in the owning body's object frame (compound children and wheels).
    btTransform relative = btTransform::getIdentity();
    // Wheel frame in the body's centre-of-mass frame.
    btVector3 hubLocal{0, 0, 0}, upLocal{0, 1, 0}, forwardLocal{0, 0, 1};
    WheelScratch ws;
};

struct BodySlot {
    Rigidbody* rb = nullptr;
    uint64_t seq = 0;
    bool dirty = true;
    SimObject sim;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<ColliderSlot*> children;
    std::vector<ColliderSlot*> wheels;
    // Settings the Bullet body was built with.
    float mass = 0;
    bool kinematic = false, gravity = true, autoCom = true;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    Vector3 com{0}, inertiaSetting{0};
    uint64_t seenChange = ~0ull;
    int depth = -1;  // of its transform in the hierarchy
    Vector3 force{0}, torque{0};
    // Velocities just before the solver, for the relative velocity of contacts.
    btVector3 preV{0, 0, 0}, preW{0, 0, 0};
};

inline bool SimObject::Dynamic() const { return kind == Kind::Body && body && !body->kinematic; }

struct PhysicsWorldImpl {
    PhysicsWorldImpl();
    ~PhysicsWorldImpl();

    // Bullet's default pools hold 4096 contact manifolds and algorithms (4.4 MB, all touched at start);
    // a race uses a few hundred, and Bullet allocates past the pool when one runs out.
    static btDefaultCollisionConstructionInfo PoolSizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 512;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
        return info;
    }
    btDefaultCollisionConfiguration config{PoolSizes()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::unique_ptr<btOverlapFilterCallback> filter;

    std::vector<std::unique_ptr<ColliderSlot>> colliders;  // registration order
    std::vector<std::unique_ptr<BodySlot>> bodies;         // registration order
    std::vector<BodySlot*> writeOrder;                     // shallowest transform first
    uint64_t nextSeq = 1;
    bool structureDirty = false;
    bool filterDirty = false;  // the layer matrix changed: pairs are filtered again
    std::array<uint32_t, 32> matrix{};
    Vector3 gravity{0, -9.81f, 0};
    uint64_t steps = 0;
    float stepDt = 0.02f;
    std::vector<double> sprungWeights;  // ComputeSprungMasses' scratch

    // Touching pairs of the last step, sorted by (seqA, seqB).
    struct ContactRec {
        uint64_t seqA, seqB;
        ColliderSlot *a, *b;
        btVector3 point, normalOnA, impulseOnA;
        float separation;
        bool trigger;
        uint32_t order;  // gathering order, the tie-break of the sort
    };
    struct Pair {
        uint64_t seqA, seqB;
        Ref<Collider> a, b;
        bool trigger;
        size_t first, count;  // into contacts
        Vector3 impulseOnA{0}, velocityBMinusA{0};
    };
    std::vector<ContactRec> contacts;
    std::vector<Pair> pairs, previousPairs;
    struct Event {
        int kind;  // 0 enter, 1 stay, 2 exit
        const Pair* pair;
    };
    std::vector<Event> events;
    Collision scratch;
    std::vector<Ref<Component>> receivers;

    // Scene following (PhysicsWorld.cpp)
    void SyncStructure();
    void SyncStep();
    BodySlot* FindOwner(const Collider* c) const;
    void Detach(ColliderSlot* cs);
    void Attach(ColliderSlot* cs);
    void Rebuild(BodySlot* b);
    void GatherMembers(BodySlot* b);
    struct MassProperties {
        btVector3 inertia{0, 0, 0};
        float friction = 0, bounce = 0;
    };
    MassProperties BuildCompound(BodySlot* b, float mass);
    void ApplySettings(BodySlot* b);
    void RemoveSim(SimObject& s);
    void AddSim(SimObject& s);
    void PlaceOwn(ColliderSlot* cs);
    void UpdateRelative(BodySlot* b, ColliderSlot* cs);
    void ComputeSprungMasses(BodySlot* b);
    void PreTick(btScalar h);
    void WritePoses();
    BodySlot* SlotOf(const Rigidbody* rb) const;
    ColliderSlot* Resolve(const btCollisionObject* o, int childIndex) const;
    btTransform ObjectPose(const BodySlot* b) const;

    // Shapes (PhysicsShapes.cpp)
    static bool BuildShape(ColliderSlot* cs, bool forMovingBody);
    /// The terrain's grid and its edge info; `bulletEdges` builds the info Bullet's own, slower way.
    static bool BuildHeightfield(const ColliderShape& s, const Vector3& scale, ShapeData& d,
                                 bool bulletEdges);

    // Events (PhysicsEvents.cpp)
    void GatherContacts();
    void DispatchEvents();

    // Wheels (WheelSolver.cpp)
    void StepWheels(BodySlot* b, btScalar h, btVector3& v, btVector3& w, const btVector3& v0,
                    const btVector3& w0);
};
