/*
 * Forwards scene-bound controls to the loader, the application and the browser; it holds no state,
 * and a scene request without a loader does nothing.
 */
#include "frontend/SceneLoader.h"

#include "frontend/LoadingManager.h"
#include "platform/App.h"
#include "platform/Browser.h"

namespace {
const bool registered = RegisterComponent<SceneLoader>("SceneLoader");
}  // namespace

void SceneLoader::LoadScene(const std::string& scene) {
    if (LoadingManager* loader = LoadingManager::Instance()) loader->LoadScene(scene, false, false, false);
}

void SceneLoader::Quit() { App::Quit(); }

void SceneLoader::OpenUrl(const std::string& url) { Browser::OpenUrl(url); }
