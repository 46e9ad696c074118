#pragma once
// Whether a component's class overrides one of Component's empty virtual callbacks, so that the
// engine visits only the components a pass or an event can reach.
#include <cstdint>
#include <cstring>

#include "platform/Component.h"

namespace detail {
using ResolvedFn = void (*)();

// The final overrider's address tells whether a class overrides a callback without asking every
// class to declare it. g++ resolves a bound member pointer to it; clang (the fuzzing build) has
// no such extension, so there it is read from the vtable as the Itanium ABI lays it out.
#if defined(__clang__)
template <class Member>
ResolvedFn Resolve(Component* c, Member m) {
    struct {
        uintptr_t ptr;
        ptrdiff_t adjust;
    } raw;
    static_assert(sizeof raw == sizeof m);
    std::memcpy(&raw, &m, sizeof raw);
    if (!(raw.ptr & 1)) return reinterpret_cast<ResolvedFn>(raw.ptr);
    void** vtable = *reinterpret_cast<void***>(reinterpret_cast<char*>(c) + raw.adjust);
    return reinterpret_cast<ResolvedFn>(vtable[(raw.ptr - 1) / sizeof(void*)]);
}
#else
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
template <class Member>
ResolvedFn Resolve(Component* c, Member m) {
    return reinterpret_cast<ResolvedFn>(c->*m);
}
#pragma GCC diagnostic pop
#endif

inline Component* PlainComponent() {
    static Component* base = new Component();  // never destroyed: outlives every world
    return base;
}
}  // namespace detail

/// True when `c`'s class (or a base between it and Component) overrides `member`.
template <class... Args>
bool Overrides(Component* c, void (Component::*member)(Args...)) {
    return detail::Resolve(c, member) != detail::Resolve(detail::PlainComponent(), member);
}
