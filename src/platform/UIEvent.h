#pragma once
// A named event that code raises and scenes bind: persistent calls (target component or object,
// method name, argument) stored in content files, plus listeners added by code.
#include <functional>
#include <string>
#include <vector>

#include "platform/ListenerList.h"
#include "platform/Reflection.h"
#include "platform/TypeRegistry.h"

struct PersistentCall {
    RefBase target;  // a component, or a scene object for "SetActive"
    std::string method;
    EventArg arg;
};

// Copies (scene objects being cloned) keep the scene's bindings, not code listeners (ListenerList.h).
class UIEvent : public ListenerList<> {
public:
    static constexpr bool kCustomSerialized = true;

    void Invoke() const;
    int persistentCount() const { return int(calls.size()); }

    std::vector<PersistentCall> calls;

    static void ReadJson(void* self, const Json& j, LoadContext& ctx);
    static void WriteJson(const void* self, Json& j, SaveContext& ctx);
    static void RemapRefs(void* self, const RemapTable& table);
};

/// Calls a registered method (or GameObject.SetActive) by name; logs when none matches.
bool CallMethodByName(Object* target, const std::string& method, const EventArg& arg);
