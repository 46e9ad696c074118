#pragma once
#include <string>
#include <tuple>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Mathf.h"
#include "platform/Object.h"
#include "platform/Transform.h"
#include "platform/TypeRegistry.h"
#include "platform/UIEvent.h"
#include "platform/ui/BackStack.h"

class Button;
class RawImage;
class LeantweenEditor;
class MotocrossUserInfo;
class SettingGameplay;
class Text;
class TextMesh;
class Top3Tab;

/// The race HUD's controller: place, laps, lap and best times, the live standings, the
/// back-to-route arrow, and the pause, settings, respawn, restart and home operations that the
/// HUD's controls and animation events call. Escape (or a controller's start button) opens the
/// pause panel and closes it again.
class MotocrossUIRaceManager : public Component {
public:
    static inline Ref<MotocrossUIRaceManager> instance;
    static constexpr float kReorderPeriod = 1;   // seconds between standings reorders
    static constexpr float kArrowHeight = 3.2f;  // metres above the player
    static constexpr float kArrowAim = 4;        // metres below its own height it points to
    static constexpr int kArrowSeconds = 5;      // digits count down from here

    Ref<Text> playerCurrentPositionText;
    Ref<Text> lapText;
    Ref<Text> currentTimeText;
    Ref<Text> bestTimeText;
    Ref<Transform> arrowTrackParent;  // run-time, from the race manager
    Ref<Transform> arrowTrack;
    Ref<Transform> textArrowParent;
    Ref<TextMesh> textArrowTrack;
    Ref<Text> resultText;
    Ref<GameObject> setting;  // the in-race settings panel template
    Ref<GameObject> top3;     // a standings slot placeholder template
    Ref<GameObject> top3Tab;  // a visible standings row template
    Ref<LeantweenEditor> respawnButton;
    Ref<Transform> top3Container;
    Ref<Transform> top3TabContainer;
    Ref<Button> pauseButton;                           // what Escape presses while the race runs
    Ref<RawImage> minimap;                             // shows the map camera's picture
    std::vector<Ref<GameObject>> raceControls;         // hidden while the pause panel is open
    std::vector<Ref<MotocrossUserInfo>> allUsersInfo;  // grid order
    Ref<MotocrossUserInfo> playerInfo;                 // rider id 0
    UIEvent onResume;
    UIEvent onFinalLap;
    UIEvent onReady;
    UIEvent onSkipOpening;
    UIEvent onFinish;
    std::vector<Ref<Top3Tab>> spawnedTop3;  // grid order
    Ref<SettingGameplay> settingGameplay;   // the open settings panel
    Ref<Transform> mainCam;
    int riderCount = 0;
    std::string positionStringKey1;
    std::string positionStringKey2;
    std::string positionStringKey3;
    float timer3Top = 0;
    bool isLoading = false;

    /// "{0:00}:{1:00}" of whole minutes and seconds.
    static std::string FormatTime(float time);
    /// The lap text for a lap count and the lap in progress.
    std::string LapText(int currentLap, int maxLap) const;
    /// A place with its ordinal suffix: 1st, 2nd, 3rd, 4th ... 11th.
    static std::string OrdinalPlace(int place);

    void SetupUsersInfo(const std::vector<Ref<MotocrossUserInfo>>& allUsers);
    /// Replaces the record with the same rider id (a crashed rider's restart).
    void ChangeRider(MotocrossUserInfo* newRider);
    void ShowArrowTrack(const Vector3& pos, float time);
    void DisableArrow();
    void Ready();
    void SetFinishData();
    void SetResultPosition();
    void Home();
    void Restart();
    void Respawn();
    void SetTimeScale(float time);
    void SetQuality();
    void Setting();
    void Resume();
    void Pause();
    /// Whether the pause panel is open.
    bool IsPaused() const;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    static constexpr auto fields() {
        using T = MotocrossUIRaceManager;
        return std::tuple_cat(
            std::tuple{field("playerCurrentPositionText", &T::playerCurrentPositionText),
                       field("lapText", &T::lapText), field("currentTimeText", &T::currentTimeText),
                       field("bestTimeText", &T::bestTimeText), field("resultText", &T::resultText),
                       field("setting", &T::setting), field("top3", &T::top3), field("top3Tab", &T::top3Tab),
                       field("respawnButton", &T::respawnButton), field("top3Container", &T::top3Container),
                       field("top3TabContainer", &T::top3TabContainer), field("pauseButton", &T::pauseButton),
                       field("minimap", &T::minimap), field("raceControls", &T::raceControls)},
            std::tuple{field("onResume", &T::onResume), field("onFinalLap", &T::onFinalLap),
                       field("onReady", &T::onReady), field("onSkipOpening", &T::onSkipOpening),
                       field("onFinish", &T::onFinish)});
    }
    static constexpr auto methods() {
        using T = MotocrossUIRaceManager;
        return std::tuple{method("Ready", &T::Ready),
                          method("SetFinishData", &T::SetFinishData),
                          method("SetResultPosition", &T::SetResultPosition),
                          method("Home", &T::Home),
                          method("Restart", &T::Restart),
                          method("Respawn", &T::Respawn),
                          method("SetTimeScale", &T::SetTimeScale),
                          method("SetQuality", &T::SetQuality),
                          method("Setting", &T::Setting),
                          method("Resume", &T::Resume),
                          method("Pause", &T::Pause),
                          method("GoToResults", &T::GoToResults)};
    }

    /// The finish panel's last step: on to the results scene.
    void GoToResults();

private:
    void FindPlayer();
    void FetchArrow();
    void SpawnStandings();
    void UpdateTexts();
    void UpdateArrow();
    void UpdateStandings(float dt);
    /// Back (Escape, a controller's start button): opens the pause panel, or resumes when open.
    bool TogglePause();
    void HandlePauseButton();
    // Each writes into the text it shows, keeping the buffer when nothing changed.
    void WriteLapText(std::string& out, int currentLap, int maxLap) const;
    void WriteBestText(std::string& out) const;
    void WriteCurrentLapText(std::string& out) const;
    bool LoadOnce(const std::string& scene, bool ad, bool free);
    // The panel's translucent edges would show the race HUD through; its controls must not act.
    void HideRaceControls();
    void ShowRaceControls();
    bool pauseAxisWasDown_ = false;
    std::vector<Ref<GameObject>> hiddenForPause_;  // the race controls that were shown at the pause
    BackHandler back_;
};
