/*
 * Scene objects own their components and pass activation down the transform tree. Create goes
 * through the current Engine, which also runs the components' lifecycle calls. An object is active
 * in the hierarchy only if its own flag and all its ancestors' allow it; SetActive works that out
 * and SetActiveInHierarchy carries each change to components first, then children.
 */
#include "platform/GameObject.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/TypeRegistry.h"

GameObject::GameObject(Engine* world) : world_(world) {
    auto t = std::make_unique<Transform>();
    // components_ owns the transform; transform_ is a plain pointer into it and lasts only as long
    // as that entry.
    transform_ = t.get();
    t->gameObject_ = this;
    // Marked as awakened so that activation never sends the transform through AwakeComponent.
    t->awakened_ = true;
    components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(const std::string& name) {
    Engine* e = Engine::Current();
    if (!e) {
        Log("GameObject::Create called with no world: " + name);
        return nullptr;
    }
    return e->CreateObject(name);
}

void GameObject::AttachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    // Runs after the push, so the component is already listed when its callbacks run. On a
    // template or inactive object, waking waits for activation.
    if (world_ && activeInHierarchy_) world_->AwakeComponent(raw);
}

void GameObject::AttachDormant(std::unique_ptr<Component> c) {
    c->gameObject_ = this;
    components_.push_back(std::move(c));
}

Component* GameObject::AddComponent(const std::string& typeName) {
    const ComponentType* t = TypeRegistry::Get().Find(typeName);
    if (!t) return nullptr;
    auto c = t->create();
    Component* raw = c.get();
    // Set before attaching, because attaching may wake the component at once.
    raw->type_ = t;
    AttachComponent(std::move(c));
    return raw;
}

void GameObject::SetActive(bool on) {
    // Kept even under an inactive parent: the object stays off for now and comes on when the
    // parent does.
    activeSelf_ = on;
    Transform* p = transform_->parent();
    bool parentActive = !p || p->gameObject()->activeInHierarchy_;
    SetActiveInHierarchy(on && parentActive);
}

void GameObject::SetActiveInHierarchy(bool on) {
    // Without a change no callbacks run, and the subtree is not visited.
    if (activeInHierarchy_ == on) return;
    activeInHierarchy_ = on;
    if (world_) {
        // Index loop: a callback may add components to this object.
        for (size_t i = 0; i < components_.size() && activeInHierarchy_ == on; ++i) {
            Component* c = components_[i].get();
            if (c->destroyed_) continue;
            if (on) {
                // The first activation wakes a component; later ones only enable those whose own
                // flag is on.
                if (!c->awakened_)
                    world_->AwakeComponent(c);
                else if (c->enabled_)
                    world_->EnableComponent(c);
            } else {
                world_->DisableComponent(c);
                world_->StopRoutinesOf(c);
            }
        }
    }
    if (activeInHierarchy_ != on) return;  // a callback changed our state again
    // A copy, since callbacks may change the child list; the parent check below skips children
    // moved elsewhere meanwhile.
    auto children = transform_->children();
    for (Transform* child : children) {
        GameObject* g = child->gameObject();
        if (child->parent() == transform_) g->SetActiveInHierarchy(on && g->activeSelf_);
    }
}

void GameObject::RemoveComponent(Component* c) {
    for (auto it = components_.begin(); it != components_.end(); ++it) {
        if (it->get() == c) {
            // Destroys the component at once, so pointers to it dangle afterwards.
            components_.erase(it);
            return;
        }
    }
}

GameObject* GameObject::Find(const std::string& name) {
    Engine* e = Engine::Current();
    return e ? e->FindByName(name) : nullptr;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    Engine* e = Engine::Current();
    return e ? e->FindByTag(tag) : nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    Engine* e = Engine::Current();
    return e ? e->FindAllByTag(tag) : std::vector<GameObject*>{};
}
