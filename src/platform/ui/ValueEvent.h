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
class ValueEvent : public ListenerList<T> {
public:
    static constexpr bool kCustomSerialized = true;

    void Invoke(const T& value) const {
        auto copy = calls.calls;  // a call may change this event
        for (const PersistentCall& pc : copy)
            CallMethodByName(pc.target.GetObject(), pc.method,
                             pc.arg.kind == EventArg::Kind::None ? ToArg(value) : pc.arg);
        this->CallListeners(value);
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
};
