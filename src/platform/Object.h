#pragma once
// Base of everything that lives in the world (scene objects and components) and the weak
// reference handle that game code keeps to them. A handle goes null when its target is
// destroyed, so stored references never dangle.
#include <cstdint>
#include <string>
#include <vector>

class Object;

/// Flat view of the live-object table, refreshed whenever the table grows.
struct ObjectSlotView {
    Object** objects = nullptr;
    const uint32_t* generations = nullptr;
    uint32_t count = 0;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::string name;

    uint32_t InstanceSlot() const { return slot_; }
    uint32_t InstanceGeneration() const { return generation_; }
    /// Stable per-run id, unique among live and past objects.
    uint64_t GetInstanceID() const { return (uint64_t(generation_) << 32) | slot_; }
    /// True once Destroy has been requested (the object may still exist until the end of the frame).
    bool IsDestroying() const { return destroying_; }

    /// Looks a handle up; inline because references are read in every frame update.
    static Object* FromHandle(uint32_t slot, uint32_t generation) {
        const ObjectSlotView& v = slots_;
        return (slot < v.count && v.generations[slot] == generation) ? v.objects[slot] : nullptr;
    }

private:
    friend class Engine;
    friend class GameObject;
    static inline ObjectSlotView slots_{};
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;

protected:
    bool destroying_ = false;
};

/// Type-erased part of a reference; its layout is shared by every Ref<T>.
struct RefBase {
    uint32_t slot = 0;
    uint32_t generation = 0;  // 0 means "no object"

    Object* GetObject() const { return generation ? Object::FromHandle(slot, generation) : nullptr; }
    void SetObject(const Object* o) {
        slot = o ? o->InstanceSlot() : 0;
        generation = o ? o->InstanceGeneration() : 0;
    }
    bool operator==(const RefBase& o) const = default;
};

/// Weak reference to a scene object or component.
template <class T>
class Ref : public RefBase {
public:
    using Target = T;
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const T* p) { SetObject(p); }
    Ref& operator=(const T* p) {
        SetObject(p);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        slot = generation = 0;
        return *this;
    }
    /// The target, or null when none is set or it has been destroyed.
    T* get() const { return static_cast<T*>(GetObject()); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }
    bool operator==(const Ref& o) const { return slot == o.slot && generation == o.generation; }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
};
