/*
 * Keeps the ordered scene list and carries out scene changes. The list and the listeners are
 * process-wide, while the active scene and the pending request sit in a SceneSystem obtained from
 * the current Engine. LoadScene and LoadSceneAsync only record a request; EndFrame later passes it
 * to LoadSceneNow, which unloads, builds and notifies.
 */
#include "platform/SceneManager.h"

#include <map>
#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/detail/SceneFileLoader.h"

namespace {
struct Entry {
    std::string name;
    SceneManager::Builder builder;  // empty: the content file
};

// A scene's position in `scenes` is its build index, so entries are only appended.
struct Registry {
    bool listRead = false;
    std::vector<Entry> scenes;
    std::map<int, std::function<void(const Scene&)>> listeners;
    int nextListener = 1;
};
Registry& R() {
    static Registry r;
    return r;
}

void ReadList() {
    Registry& r = R();
    if (r.listRead) return;
    // Set before reading, so a missing or malformed list is not tried again until ResetRegistry.
    r.listRead = true;
    const std::string rel = "scenes/scenes.json";
    if (!Resources::Exists(rel)) return;
    auto j = nlohmann::json::parse(Resources::ReadText(rel), nullptr, false);
    if (j.is_discarded() || !j.contains("scenes") || !j["scenes"].is_array()) {
        Log(rel + ": expected {\"scenes\": [names...]}");
        return;
    }
    for (auto& n : j["scenes"])
        if (n.is_string()) {
            std::string name = n.get<std::string>();
            bool known = false;
            // A repeated name keeps its first index: ["Menu", "Level1", "Menu"] gives Menu 0 and
            // Level1 1.
            for (auto& e : r.scenes) known |= e.name == name;
            if (!known) r.scenes.push_back({name, {}});
        }
}

// The pointer is valid only until the list grows or is cleared.
Entry* Find(const std::string& name) {
    ReadList();
    for (auto& e : R().scenes)
        if (e.name == name) return &e;
    return nullptr;
}

// Per-world state: the active scene and a pending change.
class SceneSystem : public EngineSubsystem {
public:
    Scene active;
    std::string pending;
    std::shared_ptr<AsyncOperation> op;
    int framesLeft = 0;

    // Without an operation the load happens at the first frame end. An async request starts with
    // framesLeft 3, so progress reads 0.3, 0.6 and 0.9 over three frame ends, and the fourth loads
    // the scene if activation is allowed; otherwise it waits at 0.9.
    void EndFrame() override {
        if (pending.empty()) return;
        if (op) {
            if (framesLeft > 0) {
                --framesLeft;
                op->progress = 0.9f * (1.0f - framesLeft / 3.0f);
                return;
            }
            if (!op->allowSceneActivation) {
                op->progress = 0.9f;
                return;
            }
        }
        // The request is taken out before loading, so one made by a builder or listener during the
        // load survives for the next frame end.
        std::string name = std::move(pending);
        pending.clear();
        auto done = std::move(op);
        op.reset();
        SceneManager::LoadSceneNow(name);
        if (done) {
            done->progress = 1;
            done->isDone = true;
        }
    }
};

SceneSystem* System() {
    Engine* e = Engine::Current();
    return e ? e->GetSubsystem<SceneSystem>() : nullptr;
}
}  // namespace

void SceneManager::RegisterScene(const std::string& name, Builder builder) {
    // Find reads the file's list first, so listed scenes keep their indices and the builder takes
    // the place of the content file.
    if (Entry* e = Find(name)) {
        e->builder = std::move(builder);
        return;
    }
    R().scenes.push_back({name, std::move(builder)});
}

int SceneManager::sceneCountInBuildSettings() {
    ReadList();
    return int(R().scenes.size());
}

std::string SceneManager::SceneNameAt(int index) {
    ReadList();
    return (index >= 0 && index < int(R().scenes.size())) ? R().scenes[index].name : "";
}

int SceneManager::IndexOf(const std::string& name) {
    ReadList();
    for (size_t i = 0; i < R().scenes.size(); ++i)
        if (R().scenes[i].name == name) return int(i);
    return -1;
}

bool SceneManager::Exists(const std::string& name) { return Find(name) != nullptr; }

// The last request before the frame end wins. An earlier async request is dropped, and its
// operation gets no more updates.
void SceneManager::LoadScene(const std::string& name) {
    if (SceneSystem* s = System()) {
        s->pending = name;
        s->op.reset();
    }
}

void SceneManager::LoadScene(int index) { LoadScene(SceneNameAt(index)); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    if (SceneSystem* s = System()) {
        s->pending = name;
        s->op = op;
        s->framesLeft = 3;
    }
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int index) {
    return LoadSceneAsync(SceneNameAt(index));
}

Scene SceneManager::GetActiveScene() {
    SceneSystem* s = System();
    return s ? s->active : Scene{};
}

// Ids count up from 1 and are not reused after removal; listeners run in id order.
int SceneManager::AddSceneLoadedListener(std::function<void(const Scene&)> fn) {
    int id = R().nextListener++;
    R().listeners[id] = std::move(fn);
    return id;
}

void SceneManager::RemoveSceneLoadedListener(int id) { R().listeners.erase(id); }

bool SceneManager::LoadSceneNow(const std::string& name) {
    Engine* e = Engine::Current();
    Entry* entry = Find(name);
    // Checked before unloading, so an unknown name leaves the present scene intact.
    if (!e || !entry) {
        Log("scene not found: " + name);
        return false;
    }
    e->UnloadSceneObjects();
    SceneSystem* s = System();
    // Set before building, so code run by the build already sees the new scene as active.
    s->active = Scene{name, IndexOf(name)};
    if (entry->builder)
        entry->builder();
    else
        SceneFileLoader::LoadIntoWorld("scenes/" + name + ".json");
    auto listeners = R().listeners;  // a listener may add or remove listeners
    // A listener removed during this round is still called; one added waits for the next load.
    for (auto& [id, fn] : listeners) fn(s->active);
    return true;
}

// Scenes registered by code are dropped too, but listeners stay.
void SceneManager::ResetRegistry() {
    R().listRead = false;
    R().scenes.clear();
}
