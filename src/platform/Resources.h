#pragma once
// The resource store: templates, textures, sprites, materials, sounds and raw content files,
// loaded by path relative to the content folder. A missing path gives null, never a crash; a
// loader may throw for an unreadable file, and the store logs its message once.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

class Engine;
class GameObject;

struct Resources {
    /// Content folder (assets/). Set from the command line or found next to the binary.
    static void SetRoot(const std::string& dir);
    static const std::string& Root();
    /// Full path of a content file.
    static std::string PathOf(const std::string& relative);
    static bool Exists(const std::string& relative);
    /// Text of a content file, or empty with a log line when it is missing.
    static std::string ReadText(const std::string& relative);

    /// Resource template "name" from resources/<name>.json: a dormant object that Instantiate copies.
    static GameObject* LoadTemplate(const std::string& name);
    /// Objects built from content text in the scene file format, in `world` (null: as templates).
    /// They are left dormant for the caller to activate; empty with a log line on bad text.
    static std::vector<GameObject*> BuildObjects(Engine* world, const std::string& jsonText,
                                                 const std::string& fileName);

    template <class T>
    static std::shared_ptr<T> Load(const std::string& path) {
        return std::static_pointer_cast<T>(LoadErased(typeid(T), path));
    }
    template <class T>
    static void RegisterLoader(std::function<std::shared_ptr<T>(const std::string& path)> loader) {
        RegisterErased(typeid(T),
                       [loader](const std::string& p) { return std::shared_ptr<void>(loader(p)); });
    }
    /// Drops cached assets nobody holds any more.
    static void UnloadUnusedAssets();
    /// Drops every cached template and asset (tests).
    static void Clear();

private:
    static std::shared_ptr<void> LoadErased(std::type_index type, const std::string& path);
    static void RegisterErased(std::type_index type,
                               std::function<std::shared_ptr<void>(const std::string&)> fn);
};

/// A field that refers to a loaded asset by path.
template <class T>
struct Asset {
    using AssetType = T;
    std::string path;
    std::shared_ptr<T> ptr;

    Asset() = default;
    explicit Asset(std::string p) : path(std::move(p)) { Resolve(); }
    void Resolve() { ptr = path.empty() ? nullptr : Resources::Load<T>(path); }
    T* get() const { return ptr.get(); }
    T* operator->() const { return ptr.get(); }
    explicit operator bool() const { return bool(ptr); }
    void Set(std::shared_ptr<T> p, std::string newPath = "") {
        ptr = std::move(p);
        path = std::move(newPath);
    }
};
