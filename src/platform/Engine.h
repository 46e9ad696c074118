#pragma once
// The world and its frame loop. One frame, in order:
//   1. Start for components that have not started yet;
//   2. zero or more fixed physics steps: the scaled frame time (at most maximumDeltaTime) is
//      accumulated and each whole `fixedDeltaTime` runs FixedUpdate on every component, then the
//      subsystems' fixed step (physics simulation and its collision events), then routines
//      waiting for the physics step;
//   3. Start again for components created during the physics steps;
//   4. Update on every component, then subsystems' Update (tweens), then delayed calls and
//      routines waiting for a frame, a time or a condition;
//   5. LateUpdate on every component, then subsystems' LateUpdate (rendering);
//   6. end of frame: routines waiting for it, deferred destruction, a pending scene change,
//      then the preference store is flushed when it changed.
// Components are visited in the order they were enabled; lists are walked by index so that
// components added or removed during a pass do not disturb it.
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/Component.h"
#include "platform/Coroutine.h"
#include "platform/EnabledComponents.h"
#include "platform/GameObject.h"

/// Engine service stepped by the frame loop (physics, tweens, rendering, audio).
class EngineSubsystem {
public:
    virtual ~EngineSubsystem() = default;
    virtual void FixedStep(float /*dt*/) {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void EndFrame() {}
    /// Called before objects are destroyed when the world shuts down.
    virtual void Shutdown() {}
};

struct TimeState {
    double time = 0, unscaledTime = 0, fixedTime = 0, realtime = 0;
    float deltaTime = 0, unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    float maximumDeltaTime = 1.0f / 3.0f;
    int frameCount = 0;
    int targetFrameRate = -1;
    bool inFixedStep = false;
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    /// The live world; null when none exists.
    static Engine* Current();

    /// Runs one frame that lasted `realDeltaSeconds`; returns the number of physics steps run.
    int Frame(float realDeltaSeconds);
    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }

    GameObject* CreateObject(const std::string& name);
    /// Deep copy of an object (live or template) with its hierarchy; references inside the copy
    /// point into the copy. The copy is placed under `parent` (world root when null).
    GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
    GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                            Transform* parent = nullptr);
    /// Same, but the copy starts inactive: its Awake waits for its activation.
    GameObject* InstantiateInactive(const GameObject* original, Transform* parent = nullptr);

    /// Deferred to the end of the frame (or after `delay` seconds of scaled time).
    void Destroy(Object* target, float delay = 0);
    void DestroyImmediate(Object* target);
    void DontDestroyOnLoad(GameObject* go);

    const std::vector<GameObject*>& Objects() const { return objects_; }
    GameObject* FindByName(const std::string& name) const;
    GameObject* FindByTag(const std::string& tag) const;
    std::vector<GameObject*> FindAllByTag(const std::string& tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (GameObject* g : objects_)
            if (includeInactive || g->activeInHierarchy())
                if (T* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (GameObject* g : objects_)
            if (includeInactive || g->activeInHierarchy())
                g->template ForEachComponent<T>([&](T* t) { out.push_back(t); });
        return out;
    }

    template <class T>
    T* GetSubsystem() {
        auto it = subsystemIndex_.find(typeid(T));
        if (it != subsystemIndex_.end()) return static_cast<T*>(it->second);
        auto s = std::make_unique<T>();
        T* raw = s.get();
        subsystemIndex_[typeid(T)] = raw;
        subsystems_.push_back(std::move(s));
        return raw;
    }
    template <class T>
    T* FindSubsystem() const {
        auto it = subsystemIndex_.find(typeid(T));
        return it == subsystemIndex_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // Routines and delayed calls (used through Component).
    Coroutine StartRoutine(Component* owner, Task task);
    void StopRoutine(Coroutine c);
    void StopRoutinesOf(const Component* owner);
    void AddInvoke(Component* owner, std::function<void()> fn, float delay, float repeat,
                   const std::string& name);
    void CancelInvokes(const Component* owner, const std::string& name);
    bool HasInvoke(const Component* owner, const std::string& name) const;

    /// Destroys every object not marked to survive scene loads (immediately).
    void UnloadSceneObjects();
    /// Runs Awake/OnEnable for a freshly built hierarchy that is active.
    void Activate(GameObject* root);

    /// This world's lists of enabled components by kind.
    EnabledComponents& enabledComponents() { return enabled_; }

    /// True from the start of the world's shut-down: managers must not create objects any more.
    bool shuttingDown() const { return shuttingDown_; }

    /// False while no one sees this world's frames (a headless race): work whose only reader is
    /// the picture, such as the screen UI's layout, is skipped. True by default.
    bool drawn() const { return drawn_; }
    void SetDrawn(bool on) { drawn_ = on; }

    /// A dormant object: built by loaders, activated with Activate(). `world` null makes a template.
    static GameObject* NewObject(Engine* world, const std::string& name);
    /// A copy that is not activated yet (loaders finish it and call Activate); `world` null makes a template.
    static GameObject* CloneDormant(Engine* world, const GameObject* original);

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    // Only components that override a pass are visited by it.
    struct PassList {
        std::vector<Component*> items;
        bool holes = false;
    };
    enum Pass { kFixed = 0, kUpdate = 1, kLate = 2 };
    struct Invocation {
        Ref<Component> owner;
        std::function<void()> fn;
        double due;
        float repeat;
        std::string name;
        bool cancelled = false;
    };
    struct PendingDestroy {
        RefBase target;
        double due;
    };

    void Register(GameObject* go);
    void Unregister(GameObject* go);
    void EnableComponent(Component* c);
    void DisableComponent(Component* c);
    void AwakeComponent(Component* c);
    void DestroyComponentNow(Component* c);
    void DestroyObjectNow(GameObject* go);
    void RunStarts();
    void RunFixedStep();
    void RunPass(Pass which, void (Component::*pass)());
    void RunRoutines(WaitKind kind);
    void RunInvokes();
    void RunDestroys(bool all);
    void CompactPassLists();
    void ResumeRoutine(Routine& r);
    GameObject* CloneHierarchy(const GameObject* original, Transform* parent, bool active,
                               bool keepWorldPose);
    void CleanRoutines();

    TimeState time_;
    double fixedAccumulator_ = 0;
    std::vector<GameObject*> objects_;  // owned; every live scene object
    PassList passes_[3];
    std::vector<Component*> pendingStart_;
    std::vector<std::unique_ptr<Routine>> routines_;
    int routineDepth_ = 0;
    uint64_t fixedStepCount_ = 0;
    uint64_t nextRoutineId_ = 1;
    std::vector<Invocation> invokes_;
    std::vector<PendingDestroy> destroys_;
    std::vector<std::unique_ptr<EngineSubsystem>> subsystems_;
    std::map<std::type_index, EngineSubsystem*> subsystemIndex_;
    bool shuttingDown_ = false;
    bool drawn_ = true;
    EnabledComponents enabled_;  // declared last: components leave it while the world is destroyed
};

template <class T>
void EnabledComponents::Enable(T* component) {
    component->gameObject()->world()->enabledComponents().template Of<T>().push_back(component);
}
template <class T>
void EnabledComponents::Disable(T* component) {
    auto& list = component->gameObject()->world()->enabledComponents().template Of<T>();
    list.erase(std::remove(list.begin(), list.end(), component), list.end());
}
template <class T>
const std::vector<T*>& EnabledComponents::InCurrentWorld() {
    static const std::vector<T*> none;
    Engine* world = Engine::Current();
    return world ? world->enabledComponents().Of<T>() : none;
}

/// Shorthands for the current world.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(const T* original, Transform* parent = nullptr) {
    GameObject* copy = Instantiate(original->gameObject(), parent);
    // The copy holds the component at the same index as the original.
    const auto& src = original->gameObject()->components();
    for (size_t i = 0; i < src.size(); ++i)
        if (src[i].get() == original) return static_cast<T*>(copy->components()[i].get());
    return nullptr;
}
void Destroy(Object* target, float delay = 0);
void DestroyImmediate(Object* target);
void DontDestroyOnLoad(GameObject* go);
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    Engine* e = Engine::Current();
    return e ? e->FindObjectOfType<T>(includeInactive) : nullptr;
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    Engine* e = Engine::Current();
    return e ? e->FindObjectsOfType<T>(includeInactive) : std::vector<T*>{};
}
