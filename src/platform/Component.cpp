/*
 * Connects a component to its object and to the engine, which does the scheduling of routines and
 * delayed calls. The calls here mostly check that an engine exists and pass the component along as
 * owner; without an engine they do nothing.
 */
#include "platform/Component.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/TypeRegistry.h"

Component::~Component() = default;

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::tag() const { return gameObject_->tag; }
bool Component::CompareTag(const std::string& t) const { return gameObject_->tag == t; }

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && !gameObject_->isTemplate();
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    Engine* e = gameObject_ ? gameObject_->world_ : nullptr;
    // Before Awake, or after destruction, only the flag changes and no callback follows. Past this
    // line gameObject_ is not null, because e was read through it.
    if (!e || !awakened_ || destroyed_) return;
    if (on && gameObject_->activeInHierarchy())
        e->EnableComponent(this);
    else if (!on)
        e->DisableComponent(this);
}

const char* Component::TypeName() const {
    // A found type is cached; a failed lookup is tried again on the next call.
    if (!type_) type_ = TypeRegistry::Get().FindFor(this);
    return type_ ? type_->name.c_str() : "Component";
}

Coroutine Component::StartCoroutine(Task task) {
    Engine* e = gameObject_ ? gameObject_->world_ : nullptr;
    // The returned handle has id 0 and tests false. The task starts suspended, so its body never
    // runs and its frame is freed with the parameter.
    if (!e || destroyed_) return {};
    return e->StartRoutine(this, std::move(task));
}

void Component::StopCoroutine(Coroutine c) {
    if (Engine* e = Engine::Current()) e->StopRoutine(c);
}

void Component::StopAllCoroutines() {
    if (Engine* e = Engine::Current()) e->StopRoutinesOf(this);
}

void Component::Invoke(std::function<void()> fn, float delay, const std::string& name) {
    // The -1 stands where InvokeRepeating passes its interval, and marks a call that does not
    // repeat.
    if (Engine* e = Engine::Current()) e->AddInvoke(this, std::move(fn), delay, -1, name);
}

void Component::InvokeRepeating(std::function<void()> fn, float delay, float repeat,
                                const std::string& name) {
    if (Engine* e = Engine::Current()) e->AddInvoke(this, std::move(fn), delay, repeat, name);
}

void Component::CancelInvoke(const std::string& name) {
    if (Engine* e = Engine::Current()) e->CancelInvokes(this, name);
}

bool Component::IsInvoking(const std::string& name) const {
    Engine* e = Engine::Current();
    return e && e->HasInvoke(this, name);
}
