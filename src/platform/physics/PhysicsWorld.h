#pragma once
// The rigid-body world of one Engine, on Bullet (kept out of this header). Obtain it with
// Engine::GetSubsystem<PhysicsWorld>(); game code normally uses the Physics queries instead.
//
// One fixed step (FixedStep, after every component's FixedUpdate):
//   1. follow the scene: add/remove bodies and colliders, pick up settings, layers and
//      teleports done through Transforms;
//   2. in Bullet's pre-tick: wheels (suspension, tyres, spin), forces, drag, spin limit;
//   3. Bullet's collision detection, solver and integration;
//   4. write body poses back to their Transforms;
//   5. collision and trigger events, pairs in a stable order (collider registration order).
// A collider touches and is seen by ray casts according to its own object's layer (the layer
// collision matrix, everything by default). Same scene and inputs give bit-identical results.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Mesh.h"

class Collider;
class Rigidbody;
class WheelCollider;
struct PhysicsWorldImpl;

class PhysicsWorld : public EngineSubsystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    /// The current world's physics, created on first use; null without a world.
    static PhysicsWorld* Current();
    /// The current engine's world if it has one already (never creates it).
    static PhysicsWorld* Existing();

    void FixedStep(float dt) override;
    void Shutdown() override;

    Vector3 gravity() const;
    void SetGravity(const Vector3& g);
    bool queriesHitTriggers = false;

    void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;
    uint32_t GetLayerCollisionMask(int layer) const;
    void SetLayerCollisionMask(int layer, uint32_t mask);

    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t layerMask,
                 QueryTriggerInteraction triggers, RaycastHit* hit);
    /// Appends to `out`, nearest first.
    void RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t layerMask,
                    QueryTriggerInteraction triggers, std::vector<RaycastHit>& out);
    bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                    uint32_t layerMask, QueryTriggerInteraction triggers, RaycastHit* hit);
    void OverlapSphere(const Vector3& center, float radius, uint32_t layerMask,
                       QueryTriggerInteraction triggers, std::vector<Collider*>& out);

    /// Applies pending scene changes now (queries do this themselves).
    void SyncScene();
    /// Bodies and static objects in the simulation (diagnostics, tests).
    int ObjectCount() const;
    uint64_t StepCount() const;

    // Called by the physics components.
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void ColliderChanged(Collider* c);
    void AddBody(Rigidbody* rb);
    void RemoveBody(Rigidbody* rb);
    void AddWheel(WheelCollider* w);
    void RemoveWheel(WheelCollider* w);
    void BodyPoseSet(Rigidbody* rb, const Vector3& position, const Quaternion& rotation);
    Vector3 BodyVelocity(const Rigidbody* rb, bool angular) const;
    void SetBodyVelocity(Rigidbody* rb, const Vector3& v, bool angular);
    void BodyForce(Rigidbody* rb, const Vector3& force, const Vector3* worldPoint, bool torque,
                   ForceMode mode);
    bool BodyPose(const Rigidbody* rb, Vector3& position, Quaternion& rotation) const;
    Vector3 BodyWorldCenterOfMass(const Rigidbody* rb) const;
    bool BodySleeping(const Rigidbody* rb) const;
    void WakeBody(Rigidbody* rb);
    Rigidbody* AttachedBody(const Collider* c) const;
    Bounds ColliderBounds(const Collider* c) const;

    /// The Bullet side, for engine-layer components built on it (joints).
    PhysicsWorldImpl* internal() const { return impl_.get(); }

private:
    std::unique_ptr<PhysicsWorldImpl> impl_;
};
