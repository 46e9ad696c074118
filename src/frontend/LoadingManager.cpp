/*
 * Runs a scene change as two coroutines joined by the scene-loaded notification. LoadScene sets
 * the flags and puts up the cover, then LoadingRoutine waits for the ad and tip before starting
 * the load. OnSceneLoaded turns the cover's target back to 0, and UncoverRoutine removes the
 * screen once it has faded. Update moves the cover towards target every frame, so the coroutines
 * only set or watch values. isLoadingScene stays true from the accepted request until the cover is
 * gone.
 */
#include "frontend/LoadingManager.h"

#include "ads/AdManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/Singleton.h"
#include "platform/Time.h"
#include "platform/TypeRegistry.h"
#include "state/AudioVolumeSetup.h"
#include "state/QualityManager.h"
#include "state/StaticData.h"

namespace {
const bool registered = RegisterComponent<LoadingManager>("LoadingManager");
constexpr const char* kIndexKey = "index_loading";

// The text on the object named "Tip", else the first text of the loading screen.
Text* TipTextOf(GameObject* screen) {
    for (Text* t : screen->GetComponentsInChildren<Text>(true))
        if (t->gameObject()->name == "Tip") return t;
    return screen->GetComponentInChildren<Text>(true);
}
}  // namespace

LoadingManager* LoadingManager::Instance() {
    if (instance) return instance.get();
    if (!Engine::Current()) return nullptr;
    if (GameObject* original = Resources::LoadTemplate("LoadingManager")) Instantiate(original);
    // Reached when the template is absent or did not register itself. This bare manager has no
    // loadingTemplate, so it loads scenes without a cover.
    if (!instance) GameObject::Create("LoadingManager")->AddComponent<LoadingManager>();
    return instance.get();
}

int LoadingManager::Index() { return PlayerPrefs::GetInt(kIndexKey, 0); }
void LoadingManager::SetIndex(int value) { PlayerPrefs::SetInt(kIndexKey, value); }

void LoadingManager::Awake() {
    // A duplicate stops here, before it can subscribe; otherwise one load would be handled twice.
    if (!ClaimSingleton(instance, this)) return;
    DontDestroyOnLoad(gameObject());
    sceneListener_ = SceneManager::AddSceneLoadedListener([this](const Scene& s) { OnSceneLoaded(s); });
}

void LoadingManager::OnDestroy() {
    // Zero means this object never subscribed, as with a duplicate turned away in Awake.
    if (sceneListener_) SceneManager::RemoveSceneLoadedListener(sceneListener_);
}

void LoadingManager::LoadScene(const std::string& sceneName, bool useInfo, bool ad, bool _free) {
    if (isLoadingScene) return;
    std::string scene = sceneName;
    if (!SceneManager::Exists(scene)) {
        Log("scene not found: " + scene + ", loading " + kFallbackScene + " instead");
        scene = kFallbackScene;
        if (!SceneManager::Exists(scene)) {
            Log(std::string("scene not found: ") + kFallbackScene + ", nothing to load");
            return;
        }
    }
    isLoadingScene = true;
    Log("loading scene " + scene);
    showAd = ad && AdManager::IsAdAvailable();
    free = _free;
    called = true;
    target = 1;
    ShowLoadingScreen();
    // Must be read now, while the scene being left is still the active one.
    isFromRace_ = SceneManager::GetActiveScene().name == "ResultMenu";
    StartCoroutine(LoadingRoutine(scene, useInfo));
}

void LoadingManager::ShowLoadingScreen() {
    if (spawnedLoading) ::Destroy(spawnedLoading.get());
    spawnedLoading = nullptr;
    cg = nullptr;
    text = nullptr;
    // Without a template cg stays empty, and the uncovering later takes that as already finished.
    if (!loadingTemplate) return;
    GameObject* screen = Instantiate(loadingTemplate.get(), transform());
    spawnedLoading = screen;
    cg = screen->GetComponentInChildren<ScreenTransition>(true);
    text = TipTextOf(screen);
    if (cg) cg->effectFactor = 0;
    if (text) text->SetText("");
}

void LoadingManager::ShowNextTip() {
    int index = Index();
    if (text) text->SetText(tips[size_t(index)]);
    // Wraps round after the last tip: with 5 tips, index 4 is shown and 0 is stored.
    SetIndex(index + 1 >= int(tips.size()) ? 0 : index + 1);
}

// Waits in unscaled time: a load asked for from a paused race must not stall.
Task LoadingManager::LoadingRoutine(std::string sceneName, bool useInfo) {
    // The scene name is a by-value parameter because the coroutine outlives the caller's string
    // once it suspends.
    Resources::UnloadUnusedAssets();
    co_await NextFrame();
    co_await WaitForSecondsRealtime(1.0f);
    // The stored index may come from a longer list of tips, say 7 when there are now 5.
    // ShowNextTip indexes without a check, so it is reset here.
    if (Index() < 0 || Index() >= int(tips.size())) SetIndex(0);
    if (showAd) {
        // The callback may arrive after this component is gone, so it holds a Ref and tests it
        // rather than using a bare this.
        Ref<LoadingManager> self(this);
        if (AdManager* ads = AdManager::instance.get())
            ads->ShowFreeRideAd([self] {
                if (self) self->OnFinishAd();
            });
        else
            showAd = false;
        // Ends when OnFinishAd clears showAd; with no ad manager the flag was cleared above, or
        // this would wait forever.
        co_await WaitUntil([this] { return !showAd; });
    }
    if (useInfo && !tips.empty()) {
        ShowNextTip();
        co_await WaitForSecondsRealtime(5.0f);
    }
    SceneManager::LoadSceneAsync(sceneName);
}

void LoadingManager::OnSceneLoaded(const Scene& scene) {
    // Scenes loaded without LoadScene also raise this notification and have no cover to remove.
    if (!called) return;
    Log("loaded scene " + scene.name);
    target = 0;
    called = false;
    if (QualityManager* quality = QualityManager::Instance())
        quality->ForceUpdateQuality(StaticData::Quality());
    StartCoroutine(UncoverRoutine());
}

Task LoadingManager::UncoverRoutine() {
    // The threshold spares an exact float comparison with 0.
    co_await WaitUntil([this] { return !cg || cg->effectFactor < 0.01f; });
    isLoadingScene = false;
    AudioVolumeSetup::SetListenerVolume(StaticData::VolumeEffect());  // not the last frame's 99 %
    if (spawnedLoading) ::Destroy(spawnedLoading.get());
    spawnedLoading = nullptr;
    cg = nullptr;
    text = nullptr;
}

void LoadingManager::Update() {
    if (ScreenTransition* cover = cg.get()) {
        float f = cover->effectFactor;
        // The sound fades out as the screen is covered and back in as it is uncovered.
        AudioVolumeSetup::SetListenerVolume(StaticData::VolumeEffect() * (1 - f));
        // Clamping to target prevents overshoot: from 0, 33 steps reach about 0.99 and the 34th
        // stops at 1. At the target the value holds still. The step is per frame, so the fade's
        // duration depends on the frame rate.
        cover->effectFactor = f < target ? std::min(target, f + kFadeStep) : std::max(target, f - kFadeStep);
    }
    timerAd += Time::deltaTime();
    // Holding at 181 stops the count growing while a test for more than 180 stays true.
    if (timerAd > 180) timerAd = 181;
}
