/*
 * Turns JSON text into dormant object hierarchies, and a hierarchy back into JSON text. Build
 * works in two passes: BuildNode creates objects and components recursively and queues their field
 * data, then FinishFields reads that data once the roots are known. The delay lets a field refer
 * to an object that stands later in the file. The queues point into the parsed document, so they
 * are only usable while Build runs. LoadIntoWorld adds the last step and activates the finished
 * roots.
 */
#include "platform/detail/SceneFileLoader.h"

#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/Layers.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/TypeRegistry.h"

namespace {
// Field data waiting for the second pass. `fields` points into the document parsed by Build, and
// `where` names the object and component for messages.
struct PendingFields {
    Component* component;
    const ComponentType* type;
    const Json* fields;
    std::string where;
};

// Working state of one Build call. Only top-level objects go into `roots`; nested ones are reached
// through their parents.
struct Builder {
    Engine* world;
    std::string file;
    std::vector<GameObject*> roots;
    std::vector<PendingFields> pending;
    std::vector<std::pair<GameObject*, const Json*>> overrides;

    // Plain function for LoadContext, which carries the Builder as an untyped pointer in
    // `resolver`.
    static Object* Resolve(void* self, const std::string& text, const TypeOps* ops) {
        return static_cast<Builder*>(self)->ResolveRef(text, ops);
    }

    // Matches the first segment against root names and leaves the rest to Transform::Find:
    // "Canvas/Panel/Title" looks for "Panel/Title" under a root named "Canvas". If several roots
    // share the name, a longer path goes on to the next one when the rest is not found; a bare
    // name takes the first.
    GameObject* FindPath(const std::string& path) const {
        size_t slash = path.find('/');
        std::string head = path.substr(0, slash);
        for (GameObject* r : roots) {
            if (r->name != head) continue;
            if (slash == std::string::npos) return r;
            if (Transform* t = r->transform()->Find(path.substr(slash + 1))) return t->gameObject();
        }
        return nullptr;
    }

    // Accepts "template:name", "path" and "path:Type". The split is at the last colon, so
    // "Level/Door:Lock" gives the path "Level/Door" and the type "Lock". Paths are searched among
    // this file's own roots.
    Object* ResolveRef(const std::string& text, const TypeOps* ops) {
        if (text.rfind("template:", 0) == 0) {
            // The prefix "template:" is 9 characters long, so "template:enemies/Bat" loads
            // "enemies/Bat".
            GameObject* t = Resources::LoadTemplate(text.substr(9));
            return PickFrom(t, "", ops);
        }
        std::string path = text, typeName;
        if (size_t colon = text.rfind(':'); colon != std::string::npos) {
            path = text.substr(0, colon);
            typeName = text.substr(colon + 1);
        }
        return PickFrom(FindPath(path), typeName, ops);
    }

    // With a type name, only a component of that name which the field accepts will do, with no
    // fallback. Without one, the object itself is tried first, then its components in order. Null
    // means no match.
    static Object* PickFrom(GameObject* go, const std::string& typeName, const TypeOps* ops) {
        if (!go) return nullptr;
        if (!typeName.empty()) {
            for (auto& c : go->components())
                if (typeName == c->TypeName() && ops->refAccepts(c.get())) return c.get();
            return nullptr;
        }
        if (ops->refAccepts(go)) return go;
        for (auto& c : go->components())
            if (ops->refAccepts(c.get())) return c.get();
        return nullptr;
    }

    // Applies one node to a new object or a template copy. Keys that are absent leave the present
    // value alone, so a copy keeps what its template set.
    void ApplyNode(GameObject* go, const Json& node) {
        if (node.contains("name") && node["name"].is_string()) go->name = node["name"].get<std::string>();
        if (node.contains("tag") && node["tag"].is_string()) go->tag = node["tag"].get<std::string>();
        if (node.contains("layer")) {
            const Json& l = node["layer"];
            // A layer may be a number or a name; any other JSON type becomes -1. Only 0 to 31 is
            // accepted, so 32 is logged and the old layer stays.
            int layer = l.is_number() ? l.get<int>()
                                      : (l.is_string() ? LayerMask::NameToLayer(l.get<std::string>()) : -1);
            if (layer < 0 || layer > 31)
                Log(file + ": object '" + go->name + "': unknown layer " + l.dump());
            else
                go->layer = layer;
        }
        if (node.contains("active") && node["active"].is_boolean())
            go->SetActiveSelfDormant(node["active"].get<bool>());
        LoadContext ctx;
        ctx.file = file;
        Transform* t = go->transform();
        Vector3 v;
        Quaternion q;
        if (node.contains("position")) {
            // Starts from the current value, so whatever ReadValue leaves unwritten is kept.
            // Rotation and scale do the same.
            v = t->localPosition();
            ReadValue(&v, TypeOpsFor<Vector3>(), node["position"], ctx, go->name + ".position");
            t->SetLocalPosition(v);
        }
        if (node.contains("rotation")) {
            q = t->localRotation();
            ReadValue(&q, TypeOpsFor<Quaternion>(), node["rotation"], ctx, go->name + ".rotation");
            t->SetLocalRotation(q);
        }
        if (node.contains("scale")) {
            v = t->localScale();
            ReadValue(&v, TypeOpsFor<Vector3>(), node["scale"], ctx, go->name + ".scale");
            t->SetLocalScale(v);
        }
        if (node.contains("components")) {
            for (const Json& cj : node["components"]) AddComponentFrom(go, cj);
        }
        // Queued rather than applied, since the targets may be children and component fields must
        // be read first.
        if (node.contains("overrides") && node["overrides"].is_object())
            overrides.push_back({go, &node["overrides"]});
        if (node.contains("children")) {
            for (const Json& child : node["children"]) {
                if (GameObject* c = BuildNode(child)) c->transform()->SetParent(go->transform(), false);
            }
        }
    }

    // Finds or creates the component now, but leaves its fields for FinishFields. A second entry
    // of the same type on one object reuses the component made by the first. Bad entries are
    // logged and skipped without stopping the load.
    void AddComponentFrom(GameObject* go, const Json& cj) {
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
            Log(file + ": object '" + go->name + "': a component entry needs a \"type\"");
            return;
        }
        std::string typeName = cj["type"].get<std::string>();
        const ComponentType* type = TypeRegistry::Get().Find(typeName);
        if (!type) {
            Log(file + ": object '" + go->name + "': unknown component type '" + typeName + "'");
            return;
        }
        Component* c = nullptr;
        if (typeName == "Transform") {
            c = go->transform();
        } else {
            // A template instance already carries the component: the entry overrides its fields.
            for (auto& existing : go->components())
                if (existing->TypeName() == typeName) c = existing.get();
            if (!c) {
                auto made = type->create();
                // The raw pointer is taken before ownership moves to the object; the queue needs
                // it later.
                c = made.get();
                go->AttachDormant(std::move(made));
            }
        }
        if (cj.contains("enabled") && cj["enabled"].is_boolean()) c->SetEnabled(cj["enabled"].get<bool>());
        if (cj.contains("fields")) pending.push_back({c, type, &cj["fields"], go->name + ":" + typeName});
    }

    // Returns null only for an entry that is not a JSON object. An unknown template is logged and
    // replaced by a plain object, so the node's own components and children still load.
    GameObject* BuildNode(const Json& node) {
        if (!node.is_object()) {
            Log(file + ": an object entry is not a JSON object");
            return nullptr;
        }
        GameObject* go = nullptr;
        if (node.contains("template") && node["template"].is_string()) {
            std::string name = node["template"].get<std::string>();
            if (GameObject* t = Resources::LoadTemplate(name))
                go = Engine::CloneDormant(world, t);
            else
                Log(file + ": unknown template '" + name + "'");
        }
        if (!go) go = Engine::NewObject(world, "GameObject");
        ApplyNode(go, node);
        return go;
    }

    // Must run after the roots are complete, because FindPath searches them. Component fields come
    // first and overrides second, so an override wins where both set the same field.
    void FinishFields() {
        LoadContext ctx;
        ctx.file = file;
        ctx.resolve = &Builder::Resolve;
        ctx.resolver = this;
        for (auto& p : pending) ReadFields(p.component, p.type->fields, *p.fields, ctx, p.where);
        for (auto& [go, ov] : overrides) {
            for (auto it = ov->begin(); it != ov->end(); ++it) {
                // "Body/Arm:Health" targets Health on the descendant "Body/Arm"; plain "Health"
                // targets the object itself. Without a colon the key is a type, whereas in
                // ResolveRef it is a path.
                std::string key = it.key(), path, typeName = key;
                if (size_t colon = key.rfind(':'); colon != std::string::npos) {
                    path = key.substr(0, colon);
                    typeName = key.substr(colon + 1);
                }
                Transform* t = path.empty() ? go->transform() : go->transform()->Find(path);
                Component* target = nullptr;
                if (t)
                    for (auto& c : t->gameObject()->components())
                        if (typeName == c->TypeName()) target = c.get();
                if (!target) {
                    Log(file + ": override target '" + key + "' not found under '" + go->name + "'");
                    continue;
                }
                ReadFields(target, TypeRegistry::Get().FindFor(target)->fields, it.value(), ctx, key);
            }
        }
    }
};

// Writes one object and its descendants under the keys that ApplyNode reads. Rotation is written
// as Euler angles.
void DumpNode(const GameObject* go, Json& out) {
    SaveContext ctx;
    out["name"] = go->name;
    out["tag"] = go->tag;
    out["layer"] = LayerMask::LayerToName(go->layer);
    out["active"] = go->activeSelf();
    Json pos, rot, scale;
    Vector3 p = go->transform()->localPosition(), s = go->transform()->localScale();
    Vector3 e = go->transform()->localEulerAngles();
    WriteValue(&p, TypeOpsFor<Vector3>(), pos, ctx);
    WriteValue(&e, TypeOpsFor<Vector3>(), rot, ctx);
    WriteValue(&s, TypeOpsFor<Vector3>(), scale, ctx);
    out["position"] = pos;
    out["rotation"] = rot;
    out["scale"] = scale;
    Json comps = Json::array();
    for (auto& c : go->components()) {
        // The transform's values are already written above as position, rotation and scale.
        if (c.get() == go->transform()) continue;
        Json cj = Json::object();
        cj["type"] = c->TypeName();
        cj["enabled"] = c->enabled();
        Json fields = Json::object();
        if (const ComponentType* t = TypeRegistry::Get().FindFor(c.get()))
            WriteFields(c.get(), t->fields, fields, ctx);
        cj["fields"] = fields;
        comps.push_back(cj);
    }
    out["components"] = comps;
    Json children = Json::array();
    for (Transform* t : go->transform()->children()) {
        Json cj = Json::object();
        DumpNode(t->gameObject(), cj);
        children.push_back(cj);
    }
    if (!children.empty()) out["children"] = children;
}
}  // namespace

std::vector<GameObject*> SceneFileLoader::Build(Engine* world, const std::string& text,
                                                const std::string& fileName) {
    // Parsing without exceptions: bad text, including empty text, gives a discarded value. `j`
    // must outlive the FinishFields call, since the queues point into it.
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log(fileName + ": not a valid content file (JSON parse error)");
        return {};
    }
    Builder b{world, fileName, {}, {}, {}};
    // Binds a reference, not a copy. A file is either {"objects": [...]} or a single object node
    // at the top level.
    const Json& objects = j.contains("objects") ? j["objects"] : j;
    if (j.contains("objects") && objects.is_array()) {
        for (const Json& node : objects)
            if (GameObject* go = b.BuildNode(node)) b.roots.push_back(go);
    } else if (!j.contains("objects")) {
        if (GameObject* go = b.BuildNode(j)) b.roots.push_back(go);
    } else {
        Log(fileName + ": \"objects\" must be a list");
    }
    b.FinishFields();
    return b.roots;
}

std::vector<GameObject*> SceneFileLoader::LoadIntoWorld(const std::string& relativePath) {
    Engine* e = Engine::Current();
    if (!e) return {};
    if (!Resources::Exists(relativePath)) {
        Log("content file not found: " + relativePath);
        return {};
    }
    auto roots = Build(e, Resources::ReadText(relativePath), relativePath);
    // Activation waits until each root is built and its fields are read, so no object starts while
    // others are half loaded.
    for (GameObject* r : roots) e->Activate(r);
    return roots;
}

// A null root gives an empty JSON object.
std::string SceneFileLoader::Dump(const GameObject* root) {
    Json j = Json::object();
    if (root) DumpNode(root, j);
    return j.dump(2);
}
