#pragma once
#include <string>
#include <tuple>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Mathf.h"
#include "platform/Object.h"
#include "platform/TypeRegistry.h"
#include "platform/UIEvent.h"
#include "state/RaceLapChart.h"

class BezierSpline;
class LeantweenEditor;
class TextMesh;
class MotocrossUserInfo;
struct RiderPositions;

/// Runs one race in a track scene: spawns and configures the riders on the grid, counts down,
/// starts the race, ranks the riders by route progress every frame, keeps the finish order and
/// writes the final order for the results screen.
class MotocrossRaceManager : public Component {
public:
    static inline Ref<MotocrossRaceManager> instance;
    static constexpr float kCountdown = 6;             // seconds from Ready to the start
    static constexpr float kTimeChangeCircuit = 0.9f;  // share of the lead-in before the circuit

    std::vector<Ref<MotocrossUserInfo>> riders;   // rider templates, looked up by riderId
    std::vector<Ref<LeantweenEditor>> startLine;  // played when the race starts
    std::vector<Ref<Transform>> allPositions;     // grid slots, first slot first
    std::vector<Ref<Transform>> spawnPositions;   // put-back points after a wall hit
    Ref<BezierSpline> startWaypoint;              // spline from the grid onto the circuit
    Ref<BezierSpline> finalWaypoint;              // the circuit spline
    Ref<GameObject> shadow;                       // template spawned for every rider
    Ref<GameObject> sign;                         // map marker template
    Ref<GameObject> uiTemplate;                   // the race HUD
    bool useLine = false;
    float signScale = 30;
    float distanceBackToRoad = 15;
    Ref<Transform> riderContainer;
    Ref<Transform> shadowContainer;
    Ref<Transform> signContainer;
    Ref<Transform> arrowTrackParent;
    Ref<Transform> arrowTrack;
    Ref<Transform> textArrowParent;
    Ref<TextMesh> textArrowTrack;  // the countdown digit under the arrow
    Vector3 offset{0};             // added to each shadow's position
    Vector3 rot{0};                // Euler angles of each shadow
    Ref<GameObject> skidmarks;
    std::vector<int> riderIds;  // configured ids; then the grid order; from the start the ranking
    int maxLap = 1;
    bool isRacingg = true;
    float additionalLength = 0;
    UIEvent onStart;
    UIEvent onReady;
    std::vector<Ref<MotocrossUserInfo>> allUserInfo;  // spawned records, grid order
    Ref<GameObject> flag;
    Ref<GameObject> world;
    int count = 0;
    bool isReady = false;
    float timerReady = 0;
    float timeStart = 0;
    std::vector<int> finishedRiders;  // ids in finish order
    bool isStarted = false;
    RaceLapChart lapChart;  // every rider's place and time at each lap line, stored with the order

    /// Laps to ride for a "lap" setting.
    static int MaxLapFor(int lapSetting);
    /// Career grid: the configured computer ids shuffled and thinned to `opponents` - 1, the
    /// player (id 0) in front.
    static std::vector<int> ChooseCareerRiders(const std::vector<int>& allRiderIds, int opponents);

    void SpawnMotocross(const std::vector<int>& allRiderIds);
    void SpawningMotocross();
    void Ready();
    void StartRace();
    void FinishRider(int id, float time);
    void Finish();
    /// Stores the final order under "riderids" and the lap chart under its own key.
    void SetFinishData();
    /// A rider crossed a lap line `raceTime` seconds after the start; its place there is one more
    /// than the riders that crossed the same line before it.
    void RecordLapLine(int riderId, float raceTime);
    /// The final order as stored by SetFinishData.
    RiderPositions BuildFinishData();
    int GetPosition(int id) const;
    Transform* GetRiderById(int id) const;
    Transform* GetClosestPosition(const Vector3& position) const;
    void Pause(bool active);
    void SetSound();
    /// Every rider's bike takes a new engine volume at once, without restarting its sound.
    void SetEngineVolume(float volume);
    void ChangeRider(MotocrossUserInfo* newRider);
    /// Ranks the spawned riders by progress; equal progress keeps the lower grid slot ahead.
    void UpdateRanking();
    MotocrossUserInfo* RecordOf(int id) const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static constexpr auto fields() {
        return std::tuple{field("riders", &MotocrossRaceManager::riders),
                          field("startLine", &MotocrossRaceManager::startLine),
                          field("allPositions", &MotocrossRaceManager::allPositions),
                          field("spawnPositions", &MotocrossRaceManager::spawnPositions),
                          field("startWaypoint", &MotocrossRaceManager::startWaypoint),
                          field("finalWaypoint", &MotocrossRaceManager::finalWaypoint),
                          field("shadow", &MotocrossRaceManager::shadow),
                          field("sign", &MotocrossRaceManager::sign),
                          field("uiTemplate", &MotocrossRaceManager::uiTemplate),
                          field("useLine", &MotocrossRaceManager::useLine),
                          field("signScale", &MotocrossRaceManager::signScale),
                          field("distanceBackToRoad", &MotocrossRaceManager::distanceBackToRoad),
                          field("riderContainer", &MotocrossRaceManager::riderContainer),
                          field("shadowContainer", &MotocrossRaceManager::shadowContainer),
                          field("signContainer", &MotocrossRaceManager::signContainer),
                          field("offset", &MotocrossRaceManager::offset),
                          field("rot", &MotocrossRaceManager::rot),
                          field("skidmarks", &MotocrossRaceManager::skidmarks),
                          field("riderIds", &MotocrossRaceManager::riderIds),
                          field("isRacingg", &MotocrossRaceManager::isRacingg),
                          field("additionalLength", &MotocrossRaceManager::additionalLength),
                          field("onStart", &MotocrossRaceManager::onStart),
                          field("onReady", &MotocrossRaceManager::onReady)};
    }
    static constexpr auto methods() {
        return std::tuple{method("Ready", &MotocrossRaceManager::Ready),
                          method("StartRace", &MotocrossRaceManager::StartRace),
                          method("Finish", &MotocrossRaceManager::Finish),
                          method("SetFinishData", &MotocrossRaceManager::SetFinishData),
                          method("SetSound", &MotocrossRaceManager::SetSound),
                          method("Pause", &MotocrossRaceManager::Pause)};
    }

private:
    void FindSceneObjects();
    MotocrossUserInfo* TemplateOf(int id) const;
    MotocrossUserInfo* SpawnRider(int slot);
    void SpawnShadow(MotocrossUserInfo* rider, const Transform* slot);
    void SpawnSign(MotocrossUserInfo* rider);
    void ConfigureBike(MotocrossUserInfo* rider);

    // The ranking's working lists, kept so that ranking every frame allocates nothing.
    std::vector<float> rankedProgress_;
    std::vector<bool> rankTaken_;
};
