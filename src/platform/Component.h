#pragma once
// Base of every behaviour. The engine calls, in this order:
//   Awake      once, the first time the object is active (at creation, or at activation of an
//              object made inactive);
//   OnEnable   each time the component becomes enabled on an active object;
//   Start      once, before the component's first FixedUpdate or Update;
//   FixedUpdate per physics step, Update per frame, LateUpdate after all Updates;
//   OnDisable  each time it stops being enabled and active;
//   OnDestroy  once, when destroyed (only if Awake ran).
// Collision and trigger callbacks follow each physics step.
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/Coroutine.h"
#include "platform/Object.h"
#include "platform/Reflection.h"

class GameObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    /// Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;
    bool awakened() const { return awakened_; }
    bool started() const { return started_; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Waiting routines and delayed calls; both end when this component is destroyed.
    Coroutine StartCoroutine(Task task);
    void StopCoroutine(Coroutine c);
    void StopAllCoroutines();
    void Invoke(std::function<void()> fn, float delaySeconds, const std::string& name = "");
    void InvokeRepeating(std::function<void()> fn, float delaySeconds, float repeatSeconds,
                         const std::string& name = "");
    void CancelInvoke(const std::string& name = "");
    bool IsInvoking(const std::string& name = "") const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider*) {}
    virtual void OnTriggerStay(Collider*) {}
    virtual void OnTriggerExit(Collider*) {}

    /// Registered class name (the name used in content files).
    const char* TypeName() const;

private:
    friend class GameObject;
    friend class Engine;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awakened_ = false;
    bool started_ = false;
    bool inEnabledList_ = false;  // OnEnable ran and OnDisable has not
    bool destroyed_ = false;      // OnDestroy ran
    int passIndex_[3] = {-1, -1, -1};  // place in the engine's FixedUpdate, Update and LateUpdate lists
    mutable const struct ComponentType* type_ = nullptr;
};
