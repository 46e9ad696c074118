/*
 * Finds the content folder and caches what is loaded from it, in one process-wide Store. Templates
 * are object hierarchies owned here through raw pointers, while assets are shared pointers. Both
 * caches remember a failure as null, so a bad name is not tried again while its entry stays.
 * Template text goes through ReadText to SceneFileLoader, which calls back into LoadTemplate when
 * the content refers to other templates.
 */
#include "platform/Resources.h"

#include <unistd.h>

#include <filesystem>
#include <map>

#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/detail/SceneFileLoader.h"

namespace {
void DeleteTree(GameObject* go);

struct Store {
    ~Store() {
        for (auto& [name, root] : templates)
            if (root) DeleteTree(root);
    }
    std::string root;
    std::map<std::string, GameObject*> templates;  // owned roots (dormant hierarchies)
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> assets;
    std::map<std::type_index, std::function<std::shared_ptr<void>(const std::string&)>> loaders;
};
Store& S() {
    static Store s;
    return s;
}

std::string FindDefaultRoot() {
    if (const char* env = std::getenv("MX_ASSETS"); env && *env) return env;
    // Next to the binary (an unpacked download), above it (a build folder), in the install
    // prefix's share folder (bin/../share/<name>), then the source tree.
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const auto installed = std::filesystem::path("share") / exe.filename();
        // For a binary /opt/game/bin/play this tries /opt/game/bin/assets,
        // /opt/game/bin/share/play, /opt/game/assets, /opt/game/share/play and so on upward,
        // stopping before the root folder. A candidate counts only if it holds "scenes".
        for (auto dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path()) {
            for (const auto& content : {dir / "assets", dir / installed})
                if (std::filesystem::exists(content / "scenes", ec)) return content.string();
        }
    }
    return MX_ASSET_DIR;
}

// Frees a hierarchy from the leaves up. `go` must not be null, so callers check first.
void DeleteTree(GameObject* go) {
    auto children = go->transform()->children();
    for (Transform* c : children) DeleteTree(c->gameObject());
    delete go;
}
}  // namespace

void Resources::SetRoot(const std::string& dir) { S().root = dir; }

const std::string& Resources::Root() {
    if (S().root.empty()) S().root = FindDefaultRoot();
    return S().root;
}

std::string Resources::PathOf(const std::string& relative) { return Files::Combine(Root(), relative); }
bool Resources::Exists(const std::string& relative) { return Files::Exists(PathOf(relative)); }

std::string Resources::ReadText(const std::string& relative) {
    try {
        return Files::ReadAllText(PathOf(relative));
    } catch (const std::exception& e) {
        Log(e.what());
        return "";
    }
}

GameObject* Resources::LoadTemplate(const std::string& name) {
    Store& s = S();
    if (auto it = s.templates.find(name); it != s.templates.end()) return it->second;
    std::string rel = "resources/" + name + ".json";
    GameObject* root = nullptr;
    if (Exists(rel)) {
        auto roots = SceneFileLoader::Build(nullptr, ReadText(rel), rel);
        if (!roots.empty()) root = roots.front();
        // A template is one root; further top-level objects in the file would have no owner, so
        // they are freed here.
        for (size_t i = 1; i < roots.size(); ++i) DeleteTree(roots[i]);
    } else {
        Log("resource template not found: " + name);
    }
    s.templates[name] = root;
    return root;
}

std::vector<GameObject*> Resources::BuildObjects(Engine* world, const std::string& jsonText,
                                                 const std::string& fileName) {
    return SceneFileLoader::Build(world, jsonText, fileName);
}

std::shared_ptr<void> Resources::LoadErased(std::type_index type, const std::string& path) {
    Store& s = S();
    // Load casts the void pointer back to T unchecked, so the type must be part of the key.
    auto key = std::make_pair(type, path);
    if (auto it = s.assets.find(key); it != s.assets.end()) return it->second;
    auto loader = s.loaders.find(type);
    // Nothing is cached here, so the path can still load once a loader for the type is registered.
    if (loader == s.loaders.end()) return nullptr;
    std::shared_ptr<void> asset;
    try {
        asset = loader->second(path);
        if (!asset) Log("resource not found: " + path);
    } catch (const std::exception& e) {
        // An unreadable file: the loader's own message, and the path stays empty from then on.
        Log(e.what());
    }
    s.assets[key] = asset;
    return asset;
}

void Resources::RegisterErased(std::type_index type,
                               std::function<std::shared_ptr<void>(const std::string&)> fn) {
    S().loaders[type] = std::move(fn);
}

void Resources::UnloadUnusedAssets() {
    auto& a = S().assets;
    for (auto it = a.begin(); it != a.end();) {
        // A count of 1 means that only the cache holds the asset. Failed paths count 0 and go too,
        // so their next load tries again.
        if (it->second.use_count() <= 1)
            it = a.erase(it);
        else
            ++it;
    }
}

// Keeps the content folder and the loaders. Pointers from LoadTemplate dangle after this, while
// assets held elsewhere live on.
void Resources::Clear() {
    Store& s = S();
    for (auto& [name, root] : s.templates)
        if (root) DeleteTree(root);
    s.templates.clear();
    s.assets.clear();
}
