#pragma once
// The real first scene in a world whose player data lives in a temporary folder, driven like a
// player would: mouse presses and keys through the input state, one frame at a time.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "frontend/LoadingManager.h"
#include "frontend/MenuTabs.h"
#include "helpers/TestWorld.h"
#include "platform/App.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/PlayerPrefs.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "race/SkipOpening.h"
#include "state/StaticData.h"

class FrontendTest : public WorldTest {
protected:
    static constexpr float kFrame = 1 / 60.0f;
    FrontendTest() {
        Screen::Reset();
        App::ResetQuit();
    }
    ~FrontendTest() override {
        App::ResetQuit();
        Screen::Reset();
        Resources::Clear();
        SceneManager::ResetRegistry();  // scenes a test registered go again
        LoadingManager::timerAd = 0;
    }

    void Frame() {
        engine.Frame(kFrame);
        Input::EndFrame();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    /// Frames until `done` holds; false after `limit` frames.
    bool FramesUntil(const std::function<bool()>& done, int limit = 1200) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    /// A plain start of the game: the first scene and its start listeners.
    void StartGame() {
        AppOptions plain;
        ASSERT_TRUE(App::LoadStartScene(plain));
        Frame();
    }
    /// Waits for the loader to finish the load under way (cover gone).
    bool LoaderIdle() {
        LoadingManager* loader = LoadingManager::instance.get();
        return loader && !loader->isLoadingScene;
    }
    bool WaitForScene(const std::string& name) {
        return FramesUntil([&] { return SceneManager::GetActiveScene().name == name && LoaderIdle(); });
    }
    /// The game started and the menu scene loaded through the loader; its tab bar, or null.
    MenuTabs* OpenMainMenu() {
        AppOptions plain;
        if (!App::LoadStartScene(plain)) return nullptr;
        Frame();
        LoadingManager::instance->LoadScene("MainMenu", false, false, false);
        if (!WaitForScene("MainMenu")) return nullptr;
        return FindObjectOfType<MenuTabs>();
    }
    /// A three-rider career race on `scene`, its opening skipped, paused with Escape.
    void PauseRace(const std::string& scene) {
        PlayerPrefs::SetInt("opponents", 3);
        PlayerPrefs::SetInt("lap", 0);
        StaticData::Instance()->isFreeRide = false;
        ASSERT_TRUE(SceneManager::LoadSceneNow(scene));
        Frames(2);
        if (auto* skip = FindObjectOfType<SkipOpening>()) skip->Skip();
        Frames(30);
        PressKey(Key::Escape);
    }

    static GameObject* Find(const std::string& name) {
        GameObject* go = Engine::Current()->FindByName(name);
        EXPECT_NE(go, nullptr) << name;
        return go;
    }
    /// The screen point at the centre of a UI element.
    static Vector2 CentreOf(GameObject* go) {
        auto c = go->GetComponent<RectTransform>()->GetWorldCorners();
        return Vector2((c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2);
    }
    /// Presses and releases the mouse over the element, a frame each.
    void Click(GameObject* go) {
        ASSERT_NE(go, nullptr);
        Input::SetMousePosition(CentreOf(go));
        Input::SetMouseButton(0, true);
        Frame();
        Input::SetMouseButton(0, false);
        Frame();
    }
    void Click(const std::string& name) { Click(Find(name)); }
    void PressKey(Key k) {
        Input::SetKey(k, true);
        Frame();
        Input::SetKey(k, false);
        Frame();
    }
};
