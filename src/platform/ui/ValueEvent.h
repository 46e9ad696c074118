#pragma once
// An event that carries a value (a slider's number, a toggle's state, an input field's text).
// Scene bindings are stored like UIEvent calls: a call without its own argument receives the
// value, a call with one keeps it. Code listeners receive the value.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ListenerList.h"
#include "platform/UIEvent.h"

template <class T>
class ValueEvent {
public:
    static constexpr bool kCustomSerialized = true;
    using Listener = typename ListenerList<T>::Listener;
    ValueEvent() = default;
    // Copies keep the scene's bindings only, as UIEvent does.
    ValueEvent(const ValueEvent& o) : calls(o.calls) {}
    ValueEvent& operator=(const ValueEvent& o) {
        calls = o.calls;
        return *this;
    }

    int AddListener(Listener fn) { return listeners_.Add(std::move(fn)); }
    void RemoveListener(int id) { listeners_.Remove(id); }
    void RemoveAllListeners() { listeners_.Clear(); }
    int listenerCount() const { return listeners_.count(); }

    void Invoke(const T& value) const {
        auto copy = calls.calls;  // a call may change this event
        for (const PersistentCall& pc : copy)
            CallMethodByName(pc.target.GetObject(), pc.method,
                             pc.arg.kind == EventArg::Kind::None ? ToArg(value) : pc.arg);
        listeners_.Call(value);
    }

    UIEvent calls;  // scene bindings

    static void ReadJson(void* self, const Json& j, LoadContext& ctx) {
        UIEvent::ReadJson(&static_cast<ValueEvent*>(self)->calls, j, ctx);
    }
    static void WriteJson(const void* self, Json& j, SaveContext& ctx) {
        UIEvent::WriteJson(&static_cast<const ValueEvent*>(self)->calls, j, ctx);
    }
    static void RemapRefs(void* self, const RemapTable& table) {
        UIEvent::RemapRefs(&static_cast<ValueEvent*>(self)->calls, table);
    }

private:
    static EventArg ToArg(const T& v) {
        EventArg a;
        if constexpr (std::is_same_v<T, bool>) {
            a.kind = EventArg::Kind::Bool;
            a.b = v;
        } else if constexpr (std::is_same_v<T, int>) {
            a.kind = EventArg::Kind::Int;
            a.i = v;
            a.f = float(v);
        } else if constexpr (std::is_same_v<T, float>) {
            a.kind = EventArg::Kind::Float;
            a.f = v;
            a.i = int(v);
        } else {
            a.kind = EventArg::Kind::String;
            a.s = v;
        }
        return a;
    }
    ListenerList<T> listeners_;
};
