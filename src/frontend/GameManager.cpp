/*
 * Polls the keyboard every frame and loads scene 0 when Space goes down, but only in dev mode.
 */
#include "frontend/GameManager.h"

#include "platform/App.h"
#include "platform/Input.h"
#include "platform/SceneManager.h"
#include "platform/TypeRegistry.h"

namespace {
const bool registered = RegisterComponent<GameManager>("GameManager");
}  // namespace

void GameManager::Update() {
    if (App::devMode() && Input::GetKeyDown(Key::Space)) SceneManager::LoadScene(0);
}
