/*
 * Keeps the component types in one list and searches it in order of registration, giving null when
 * nothing matches.
 */
#include "platform/TypeRegistry.h"

#include <typeinfo>

#include "platform/Log.h"

// Built on first use, so static initialisers in other source files can register in any order.
TypeRegistry& TypeRegistry::Get() {
    static TypeRegistry registry;
    return registry;
}

void TypeRegistry::Add(ComponentType type) {
    if (Find(type.name)) {
        Log("component type registered twice: " + type.name);
        return;
    }
    // Held by pointer so that addresses returned by Find stay valid when the vector grows.
    types_.push_back(std::make_unique<ComponentType>(std::move(type)));
}

const ComponentType* TypeRegistry::Find(const std::string& name) const {
    for (auto& t : types_)
        if (t->name == name) return t.get();
    return nullptr;
}

const ComponentType* TypeRegistry::FindFor(const Component* c) const {
    for (auto& t : types_)
        if (t->isInstance(c)) return t.get();
    return nullptr;
}
