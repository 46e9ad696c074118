#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Mathf.h"
#include "platform/Transform.h"
#include "platform/detail/ComponentCast.h"

class Engine;

/// A scene object: a named node of the hierarchy that carries components.
class GameObject : public Object {
public:
    /// Creates a live object in the current world, active, at the origin.
    static GameObject* Create(const std::string& name = "GameObject");
    ~GameObject() override;

    std::string tag = "Untagged";
    int layer = 0;

    Transform* transform() const { return transform_; }
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool on);
    bool CompareTag(const std::string& t) const { return tag == t; }
    /// True for objects held by the resource store as templates (never updated).
    bool isTemplate() const { return world_ == nullptr; }
    /// The world the object lives in; null for a template.
    Engine* world() const { return world_; }
    bool dontDestroyOnLoad() const { return dontDestroyOnLoad_; }

    template <class T>
    T* AddComponent() {
        auto c = std::make_unique<T>();
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    /// Adds a component by registered class name; null when the name is unknown.
    Component* AddComponent(const std::string& typeName);
    void AttachComponent(std::unique_ptr<Component> c);
    /// Loaders: build-time changes that run no lifecycle (the object is not activated yet).
    void SetActiveSelfDormant(bool on) { activeSelf_ = on; }
    void AttachDormant(std::unique_ptr<Component> c);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = component_detail::Cast<T>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        ForEachComponent<T>([&](T* t) { out.push_back(t); });
        return out;
    }
    /// Calls `f` with each live component of type T, in order, without building a list.
    template <class T, class F>
    void ForEachComponent(F&& f) const {
        for (auto& c : components_)
            if (auto* t = component_detail::Cast<T>(c.get()); t && !c->destroyed_) f(t);
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    /// The same into `out` (emptied first), so a caller that asks every frame can keep its list.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    static GameObject* Find(const std::string& name);
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

private:
    friend class Engine;
    friend class Transform;
    friend class Component;
    explicit GameObject(Engine* world);
    void SetActiveInHierarchy(bool on);
    void RemoveComponent(Component* c);

    Engine* world_ = nullptr;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool dontDestroyOnLoad_ = false;
    size_t worldIndex_ = size_t(-1);
};

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && !isTemplate()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_->children())
        if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    GetComponentsInChildren(out, includeInactive);
    return out;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    struct Walk {
        static void Go(const GameObject* g, bool inc, std::vector<T*>& out) {
            if (!inc && !g->activeInHierarchy() && !g->isTemplate()) return;
            g->ForEachComponent<T>([&](T* t) { out.push_back(t); });
            for (Transform* child : g->transform()->children()) Go(child->gameObject(), inc, out);
        }
    };
    out.clear();
    Walk::Go(this, includeInactive, out);
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
