#pragma once
#include <tuple>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/TypeRegistry.h"
#include "platform/ui/BackStack.h"
#include "race/FinishData.h"
#include "race/RaceRewards.h"
#include "state/RaceLapChart.h"
#include "state/RiderPositions.h"

class Text;
class Transform;
class GameObject;
class RaceChartView;

/// The results screen ("ResultMenu"): reads the final order, pays the race's money and stars,
/// opens tracks, awards the trophy, fills the table row by row and hands what was earned to the
/// announcer. Home and Restart leave through the loader.
class FinishResultManager : public Component {
public:
    static constexpr float kRowWait = 0.1f;    // seconds between rows
    static constexpr float kAfterRows = 1.0f;  // seconds before the trophy and the hand-over

    static inline Ref<FinishResultManager> instance;

    Ref<Text> moneyText;
    Ref<Text> starText;
    Ref<GameObject> dataFinishTabTemplate;
    Ref<Transform> dataFinishContainer;
    Ref<RaceChartView> raceChart;  // beside the table; left out without a lap record
    std::vector<FinishData> finishDatas;
    std::vector<int> riderIds;
    std::vector<RiderDetail> allUserInfo;
    int star = 0;
    int idTrack = 0;
    int indexFree = -1;
    bool isLoading = false;
    bool unlockedNewTrack = false;

    // Run-time read-outs.
    bool orderRead = false;       // "riderids" parsed
    RaceRewards::Reward reward;   // what the race earned, already in the profile
    bool rowsShown = false;       // the display routine reached the hand-over
    std::vector<Ref<GameObject>> rows;

    /// Pays the race: every profile change at once, one save.
    void SetTrackName();
    /// Opens tracks, then builds the table (bound in the scene).
    void SetFinishData();
    void AddProgressFreeRide();
    void SpawnTabs();
    Task SpawnDataTabs(bool isEvent, Ref<GameObject> tabTemplate, Ref<Transform> container);
    void Home();
    void Restart();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static constexpr auto fields() {
        return std::tuple{field("moneyText", &FinishResultManager::moneyText),
                          field("starText", &FinishResultManager::starText),
                          field("dataFinishTabTemplate", &FinishResultManager::dataFinishTabTemplate),
                          field("dataFinishContainer", &FinishResultManager::dataFinishContainer),
                          field("raceChart", &FinishResultManager::raceChart)};
    }
    static constexpr auto methods() {
        return std::tuple{method("SetFinishData", &FinishResultManager::SetFinishData),
                          method("Home", &FinishResultManager::Home),
                          method("Restart", &FinishResultManager::Restart)};
    }

private:
    void ReadOrder();
    void ShowChart();
    bool ReadLapChart(RaceLapChart& laps) const;
    bool tablesStarted_ = false;
    BackHandler back_;  // Escape goes home
};
