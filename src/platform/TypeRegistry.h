/*
 * Turns a component class into a record of callbacks that works without knowing the class.
 * RegisterComponent fills a ComponentType with a factory, a type test and the field list, and adds
 * the methods if the class has a static methods(). That function returns a tuple of MethodDecl
 * values built by the method() overloads; each is wrapped in a MethodInfo whose call takes a base
 * pointer and an EventArg. The finished record is moved into the single TypeRegistry.
 */
#pragma once
// Registry of component classes by name: creation from content files, field lists for loading,
// cloning and dumping, and public methods that scene events may call by name.
//
// Register a class once, in its source file:
//     static const bool registered = RegisterComponent<MotocrossWaypoint>("MotocrossWaypoint");
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "platform/Component.h"
#include "platform/Reflection.h"

/// Argument of a method called by name from a scene event.
struct EventArg {
    // The wrappers made by RegisterComponent do not look at kind. They read the member that fits
    // the method's parameter, so a member that was never set arrives as its default: 0, false or
    // an empty string.
    enum class Kind { None, Int, Float, Bool, String, Object } kind = Kind::None;
    int i = 0;
    float f = 0;
    bool b = false;
    std::string s;
    Object* object = nullptr;
};

struct MethodInfo {
    std::string name;
    // The component must be of the class this method was registered for, as the wrapper casts to
    // it without a check.
    std::function<void(Component*, const EventArg&)> call;
};

struct ComponentType {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::function<bool(const Component*)> isInstance;
    std::vector<FieldInfo> fields;  // the class's own list, base fields included
    std::vector<MethodInfo> methods;
};

// Holds one method in the slot for its signature and leaves the other slots null. The wrapper
// finds the parameter type by looking for the slot that is set.
template <class C>
struct MethodDecl {
    const char* name;
    void (C::*fn0)() = nullptr;
    void (C::*fnInt)(int) = nullptr;
    void (C::*fnFloat)(float) = nullptr;
    void (C::*fnBool)(bool) = nullptr;
    void (C::*fnString)(const std::string&) = nullptr;
};

template <class C>
constexpr MethodDecl<C> method(const char* name, void (C::*fn)()) {
    return {name, fn};
}
template <class C>
constexpr MethodDecl<C> method(const char* name, void (C::*fn)(int)) {
    // The values fill MethodDecl in order of declaration, with nullptr skipping the earlier slots,
    // so the overloads and the order of the members must change together.
    return {name, nullptr, fn};
}
template <class C>
constexpr MethodDecl<C> method(const char* name, void (C::*fn)(float)) {
    return {name, nullptr, nullptr, fn};
}
template <class C>
constexpr MethodDecl<C> method(const char* name, void (C::*fn)(bool)) {
    return {name, nullptr, nullptr, nullptr, fn};
}
template <class C>
constexpr MethodDecl<C> method(const char* name, void (C::*fn)(const std::string&)) {
    return {name, nullptr, nullptr, nullptr, nullptr, fn};
}

class TypeRegistry {
public:
    static TypeRegistry& Get();
    void Add(ComponentType type);
    const ComponentType* Find(const std::string& name) const;
    const ComponentType* FindFor(const Component* c) const;
    const std::vector<std::unique_ptr<ComponentType>>& All() const { return types_; }

private:
    std::vector<std::unique_ptr<ComponentType>> types_;
};

// Makes methods() optional: a class without it registers with an empty method list.
template <class T>
concept HasMethods = requires {
    T::methods();
};

template <class T>
bool RegisterComponent(const char* name) {
    static_assert(std::is_base_of_v<Component, T>);
    ComponentType t;
    t.name = name;
    t.create = [] { return std::unique_ptr<Component>(new T()); };
    // Compares the exact class, so a derived component is not taken for its base and needs its own
    // registration. The pointer must not be null, as typeid would throw.
    t.isInstance = [](const Component* c) { return typeid(*c) == typeid(T); };
    t.fields = FieldsOf<T>();
    if constexpr (HasMethods<T>) {
        std::apply(
            [&](auto... m) {
                (t.methods.push_back(MethodInfo{m.name,
                                                [m](Component* c, const EventArg& a) {
                                                    T* self = static_cast<T*>(c);
                                                    if (m.fn0)
                                                        (self->*m.fn0)();
                                                    else if (m.fnInt)
                                                        (self->*m.fnInt)(a.i);
                                                    else if (m.fnFloat)
                                                        (self->*m.fnFloat)(a.f);
                                                    else if (m.fnBool)
                                                        (self->*m.fnBool)(a.b);
                                                    else if (m.fnString)
                                                        (self->*m.fnString)(a.s);
                                                }}),
                 ...);
            },
            T::methods());
    }
    TypeRegistry::Get().Add(std::move(t));
    // The result lets a static initialiser make the call before main.
    return true;
}
