#pragma once
// Scene pieces for physics tests: ground, balls, a two-wheel test bike, event recorders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/WheelCollider.h"
#include "state/GameLayers.h"

namespace physics_test {
constexpr float kDt = 0.02f;

inline void Step(Engine& e, int frames = 1) {
    for (int i = 0; i < frames; ++i) e.Frame(kDt);
}

/// A box whose top face is at y = 0 (rotated about its top centre by `pitchDeg`).
inline GameObject* Ground(Engine& e, float pitchDeg = 0, Vector3 size = {400, 2, 400}) {
    GameObject* g = e.CreateObject("Ground");
    g->layer = Layers::Ground;
    auto* box = g->AddComponent<BoxCollider>();
    box->size = size;
    box->center = Vector3(0, -size.y / 2, 0);
    g->transform()->SetRotation(Quat::AngleAxis(pitchDeg, Vec3::right));
    return g;
}

inline Rigidbody* Ball(Engine& e, const Vector3& at, float radius = 0.5f, float mass = 1) {
    GameObject* b = e.CreateObject("Ball");
    b->transform()->SetPosition(at);
    b->AddComponent<SphereCollider>()->radius = radius;
    auto* rb = b->AddComponent<Rigidbody>();
    rb->mass = mass;
    return rb;
}

/// Every event a component receives, in order.
class EventRecorder : public Component {
public:
    struct Entry {
        std::string what;
        std::string other;
        float impulse = 0;
        Vector3 normal{0};
        Vector3 relativeVelocity{0};
        int contacts = 0;
    };
    std::vector<Entry> log;

    int Count(const std::string& what) const {
        int n = 0;
        for (auto& e : log) n += e.what == what;
        return n;
    }
    float MaxImpulse() const {
        float m = 0;
        for (auto& e : log) m = std::max(m, e.impulse);
        return m;
    }
    void OnCollisionEnter(const Collision& c) override { Add("enter", c); }
    void OnCollisionStay(const Collision& c) override { Add("stay", c); }
    void OnCollisionExit(const Collision& c) override { Add("exit", c); }
    void OnTriggerEnter(Collider* c) override { log.push_back({"trigger enter", c->gameObject()->name}); }
    void OnTriggerStay(Collider* c) override { log.push_back({"trigger stay", c->gameObject()->name}); }
    void OnTriggerExit(Collider* c) override { log.push_back({"trigger exit", c->gameObject()->name}); }

private:
    void Add(const char* what, const Collision& c) {
        Entry e{what,
                c.gameObject->name,
                glm::length(c.impulse),
                c.contactCount() ? c.GetContact(0).normal : Vector3(0),
                c.relativeVelocity,
                c.contactCount()};
        log.push_back(e);
    }
};

/// A 180 kg two-wheel body kept upright (x position, yaw and roll frozen), wheels 1.3 m apart.
struct TestBike {
    Rigidbody* rb = nullptr;
    WheelCollider* front = nullptr;
    WheelCollider* rear = nullptr;
    GameObject* root() const { return rb->gameObject(); }
    Vector3 position() const { return rb->position(); }
    float speed() const { return rb->velocity().z; }
};

inline WheelCollider* AddWheel(GameObject* bike, const char* name, float z) {
    GameObject* w = Engine::Current()->CreateObject(name);
    w->layer = Layers::Wheel;
    w->transform()->SetParent(bike->transform(), false);
    w->transform()->SetLocalPosition(Vector3(0, -0.1f, z));
    auto* wc = w->AddComponent<WheelCollider>();
    wc->radius = 0.35f;
    wc->suspensionDistance = 0.3f;
    return wc;
}

/// Placed with the wheels resting on flat ground at y = 0 when `height` is 0 (a slope of
/// `pitchDeg` through the origin when given).
inline TestBike MakeBike(Engine& e, float height = 0, float pitchDeg = 0, Vector3 at = Vector3(0)) {
    GameObject* bike = e.CreateObject("Bike");
    bike->layer = Layers::Bike;
    auto* chassis = bike->AddComponent<BoxCollider>();
    chassis->size = Vector3(0.5f, 0.4f, 1.6f);
    TestBike b;
    b.rb = bike->AddComponent<Rigidbody>();
    b.rb->mass = 180;
    b.rb->angularDrag = 0.05f;
    b.rb->constraints = RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotationY |
                        RigidbodyConstraints::FreezeRotationZ;
    b.rb->SetCenterOfMass(Vector3(0));
    b.front = AddWheel(bike, "Front", 0.65f);
    b.rear = AddWheel(bike, "Rear", -0.65f);
    // Wheel centre 0.1 below the body, at half travel, radius 0.35 above the ground.
    Quaternion q = Quat::AngleAxis(pitchDeg, Vec3::right);
    Vector3 up = q * Vec3::up;
    bike->transform()->SetPositionAndRotation(
        at + q * Vector3(0, 0, 0) + up * (0.1f + 0.15f + 0.35f + height), q);
    return b;
}
}  // namespace physics_test
