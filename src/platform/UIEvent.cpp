/*
 * Runs, loads, saves and retargets the calls stored in an event. Invoke passes each one to
 * CallMethodByName, which looks the method up in the TypeRegistry at that moment, and then calls
 * the listeners added by code. ReadJson and WriteJson share one format, a list of objects with
 * "target", "method" and an optional "arg".
 */
#include "platform/UIEvent.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/GameObject.h"
#include "platform/Log.h"

namespace {
// Null means either that the component's class is not registered or that it has no method of this
// name. The result points into the registry's own list.
const MethodInfo* FindMethod(Component* c, const std::string& method) {
    if (const ComponentType* t = TypeRegistry::Get().FindFor(c))
        for (const MethodInfo& m : t->methods)
            if (m.name == method) return &m;
    return nullptr;
}
}  // namespace

// Returns true once a match has been called. A null target returns false without a log line.
bool CallMethodByName(Object* target, const std::string& method, const EventArg& arg) {
    if (!target) return false;
    if (auto* go = dynamic_cast<GameObject*>(target)) {
        // Tested before the components, so for an object target this name always means the object
        // itself.
        if (method == "SetActive") {
            go->SetActive(arg.b);
            return true;
        }
        // An object target calls the first of its components that has the method.
        for (auto& c : go->components())
            if (const MethodInfo* m = FindMethod(c.get(), method)) {
                m->call(c.get(), arg);
                return true;
            }
        Log("scene event: " + go->name + " has no method " + method);
        return false;
    }
    auto* c = dynamic_cast<Component*>(target);
    if (!c) return false;
    // Both names work on any component, with no need for its class to register them.
    if (method == "enabled" || method == "SetEnabled") {
        c->SetEnabled(arg.b);
        return true;
    }
    if (const MethodInfo* m = FindMethod(c, method)) {
        m->call(c, arg);
        return true;
    }
    Log(std::string("scene event: ") + c->TypeName() + " has no method " + method);
    return false;
}

void UIEvent::Invoke() const {
    // Copies: a call may change this event.
    auto calls_ = calls;
    // The result is ignored, so a call without a target or a matching method does not hold back
    // those after it.
    for (const PersistentCall& pc : calls_) CallMethodByName(pc.target.GetObject(), pc.method, pc.arg);
    CallListeners();
}

void UIEvent::ReadJson(void* self, const Json& j, LoadContext& ctx) {
    auto* e = static_cast<UIEvent*>(self);
    // Cleared before any check, so null or malformed input leaves an empty event, and loading
    // again does not add to the old calls.
    e->calls.clear();
    if (j.is_null()) return;
    if (!j.is_array()) {
        ctx.Warn("event", "expected a list of calls");
        return;
    }
    static const TypeOps* anyRef = TypeOpsFor<Ref<Object>>();
    for (const Json& c : j) {
        PersistentCall pc;
        if (!c.is_object() || !c.contains("method")) {
            ctx.Warn("event", "a call needs \"target\" and \"method\"");
            // Only the bad entry is dropped; the rest of the list still loads.
            continue;
        }
        pc.method = c["method"].get<std::string>();
        if (c.contains("target") && c["target"].is_string() && ctx.resolve)
            pc.target.SetObject(ctx.resolve(ctx.resolver, c["target"].get<std::string>(), anyRef));
        if (c.contains("arg")) {
            const Json& a = c["arg"];
            // Integers are tested before numbers in general because is_number() is true for them
            // too. An integer also fills f, so 2 reaches a float method as 2.0, while 2.5 sets f
            // alone and leaves i at 0.
            if (a.is_boolean())
                pc.arg.kind = EventArg::Kind::Bool, pc.arg.b = a.get<bool>();
            else if (a.is_number_integer())
                pc.arg.kind = EventArg::Kind::Int, pc.arg.i = a.get<int>(), pc.arg.f = float(pc.arg.i);
            else if (a.is_number())
                pc.arg.kind = EventArg::Kind::Float, pc.arg.f = a.get<float>();
            else if (a.is_string())
                pc.arg.kind = EventArg::Kind::String, pc.arg.s = a.get<std::string>();
        }
        e->calls.push_back(std::move(pc));
    }
}

void UIEvent::WriteJson(const void* self, Json& j, SaveContext& ctx) {
    auto* e = static_cast<const UIEvent*>(self);
    j = Json::array();
    for (const PersistentCall& pc : e->calls) {
        Json c = Json::object();
        const Object* o = pc.target.GetObject();
        // Uses the context's own description of the target if it supplies one, otherwise the
        // object's name. An empty string stands for no target.
        c["target"] = o ? (ctx.describe ? ctx.describe(ctx.describer, o) : o->name) : "";
        c["method"] = pc.method;
        switch (pc.arg.kind) {
            case EventArg::Kind::Bool:
                c["arg"] = pc.arg.b;
                break;
            case EventArg::Kind::Int:
                c["arg"] = pc.arg.i;
                break;
            case EventArg::Kind::Float:
                c["arg"] = pc.arg.f;
                break;
            case EventArg::Kind::String:
                c["arg"] = pc.arg.s;
                break;
            // Other kinds write no "arg", which ReadJson reads back as Kind::None.
            default:
                break;
        }
        j.push_back(std::move(c));
    }
}

void UIEvent::RemapRefs(void* self, const RemapTable& table) {
    auto* e = static_cast<UIEvent*>(self);
    // A target with no copy in the table is left alone, so a cloned event keeps calling objects
    // that were not cloned with it.
    for (PersistentCall& pc : e->calls)
        if (Object* copy = table.Find(pc.target.GetObject())) pc.target.SetObject(copy);
}
