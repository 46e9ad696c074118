#pragma once
// Named scenes (with indices) loaded from content files: assets/scenes/scenes.json lists them in
// order and assets/scenes/<name>.json holds each. Code may register scene builders too (tests,
// generated scenes). A load replaces every object not marked to survive loads; it happens at the
// end of a frame (LoadScene) or some frames later (LoadSceneAsync) and then notifies listeners.
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct Scene {
    std::string name;
    int buildIndex = -1;
    bool IsValid() const { return buildIndex >= 0 || !name.empty(); }
};

struct AsyncOperation {
    float progress = 0;
    bool isDone = false;
    bool allowSceneActivation = true;
};

struct SceneManager {
    using Builder = std::function<void()>;
    /// Adds a scene made by code; it gets the next index unless listed in scenes.json.
    static void RegisterScene(const std::string& name, Builder builder);
    static int sceneCountInBuildSettings();
    static std::string SceneNameAt(int index);
    static int IndexOf(const std::string& name);
    static bool Exists(const std::string& name);

    static void LoadScene(const std::string& name);
    static void LoadScene(int index);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int index);
    static Scene GetActiveScene();

    /// Called after each load, with the new scene.
    static int AddSceneLoadedListener(std::function<void(const Scene&)> fn);
    static void RemoveSceneLoadedListener(int id);

    /// Loads a scene now (start-up, tools and tests); false when it does not exist.
    static bool LoadSceneNow(const std::string& name);
    /// Forgets the scene list so that it is read again (tests).
    static void ResetRegistry();
};
