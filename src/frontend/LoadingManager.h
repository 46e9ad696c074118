#pragma once
// The one way scenes change: LoadScene covers the screen with the loading screen and its
// transition, fades the sound out, may show a tip and an ad, loads the scene in the background,
// applies the stored graphics quality and uncovers the screen once the new scene is there.
// Requests made while a load runs are dropped. A surviving singleton placed in the first scene;
// Instance() makes one from the resource template "LoadingManager" when a run started elsewhere.
#include <string>
#include <tuple>
#include <vector>

#include "platform/Component.h"
#include "platform/TypeRegistry.h"
#include "platform/ui/ScreenTransition.h"
#include "platform/ui/Text.h"

struct Scene;

class LoadingManager : public Component {
public:
    Ref<GameObject> loadingTemplate;  // the loading screen, copied for every load
    std::vector<std::string> tips;
    Ref<GameObject> spawnedLoading;  // the loading screen on display
    Ref<ScreenTransition> cg;        // its cover
    Ref<Text> text;                  // its tip line
    float target = 0;                // effect factor the cover moves to
    bool called = false;             // waiting for the scene-loaded notification
    bool isLoadingScene = false;     // a load is in progress
    bool showAd = false;             // the current load waits for its ad
    bool free = false;               // the last request's fourth argument, kept for the ads
    /// Seconds since the last ad before a race, held at 181 once past 180.
    static inline float timerAd = 0;
    static constexpr const char* kFallbackScene = "MainMenu";
    static constexpr float kFadeStep = 0.03f;  // effect factor per frame

    static inline Ref<LoadingManager> instance;
    static LoadingManager* Instance();

    /// Position of the next tip (preference "index_loading").
    static int Index();
    static void SetIndex(int value);
    /// The last load started in the results scene.
    bool IsFromRace() const { return isFromRace_; }

    /// A scene that does not exist loads "MainMenu" instead, with a log line.
    void LoadScene(const std::string& sceneName, bool useInfo, bool ad, bool _free);
    /// The ad manager's callback once the loading ad is over.
    void OnFinishAd() { showAd = false; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    static constexpr auto fields() {
        return std::tuple{field("loadingTemplate", &LoadingManager::loadingTemplate),
                          field("tips", &LoadingManager::tips)};
    }
    static constexpr auto methods() { return std::tuple{method("OnFinishAd", &LoadingManager::OnFinishAd)}; }

private:
    void ShowLoadingScreen();
    void ShowNextTip();
    void OnSceneLoaded(const Scene& scene);
    Task LoadingRoutine(std::string sceneName, bool useInfo);
    Task UncoverRoutine();
    bool isFromRace_ = false;
    int sceneListener_ = 0;
};
