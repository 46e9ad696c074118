/*
 * Turns the finishing order stored in PlayerPrefs into a payout, a results table and a lap chart.
 * Start reads the order first, because both the reward and the chart depend on it. SetFinishData
 * builds the table from the riders and the reward that Start left in the members, so it relies on
 * Start having run. A coroutine then adds the rows one at a time and finally passes the earnings
 * to UnlockedManager.
 */
#include "race/FinishResultManager.h"

#include <fmt/format.h>

#include <algorithm>

#include "frontend/LoadingManager.h"
#include "frontend/UnlockedManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "platform/Resources.h"
#include "platform/Singleton.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/TypeRegistry.h"
#include "platform/ui/Text.h"
#include "race/FinishDataTab.h"
#include "race/RaceChartView.h"
#include "state/DataResources.h"
#include "state/StaticData.h"

namespace {
const bool registered = RegisterComponent<FinishResultManager>("FinishResultManager");

void LoadThroughLoader(const std::string& scene, bool useInfo, bool ad) {
    if (LoadingManager* loader = LoadingManager::Instance()) loader->LoadScene(scene, useInfo, ad, false);
}
}  // namespace

void FinishResultManager::Awake() { ClaimSingleton(instance, this); }

void FinishResultManager::OnDestroy() {
    // Destroying a second copy must not clear the reference to the live one.
    if (instance.get() == this) instance = nullptr;
}

void FinishResultManager::Start() {
    // Only the registered instance goes on; a duplicate would pay the same race again.
    if (instance.get() != this) return;
    ReadOrder();
    SetTrackName();
    ShowChart();
}

void FinishResultManager::OnEnable() {
    back_.Push(this, BackPriority::Scene, [this] {
        Home();
        return true;
    });
}

void FinishResultManager::OnDisable() {
    // The handler captures `this`, so it is taken off whenever the component is disabled.
    back_.Remove();
    Resources::UnloadUnusedAssets();
}

void FinishResultManager::ReadOrder() {
    const std::string key = RiderPositions::kPrefKey;
    if (!PlayerPrefs::HasKey(key)) {
        Log("results: no finishing order under \"" + key + "\"; nothing is paid or opened");
        return;
    }
    // Parsing into a local keeps a failed read from leaving half-filled members; orderRead turns
    // true only after both lists are copied.
    RiderPositions positions;
    std::string why;
    if (!FromJsonText(PlayerPrefs::GetString(key), positions, &why)) {
        Log("results: the finishing order under \"" + key + "\" is unreadable (" + why +
            "); nothing is paid or opened");
        return;
    }
    riderIds = positions.riders;
    allUserInfo = positions.allUserInfo;
    orderRead = true;
}

void FinishResultManager::SetTrackName() {
    StaticData* state = StaticData::Instance();
    const DataResources* data = DataResources::Instance();
    if (!state || !data) return;
    RaceRewards::RaceOutcome race;
    // Null tells an unread order apart from an empty one.
    race.riderIds = orderRead ? &riderIds : nullptr;
    race.track = state->track;
    race.isFreeRide = state->isFreeRide;
    race.nextTrack = state->nextTrack;
    race.eventId = state->eventId;
    // An unread order was already logged by ReadOrder.
    if (orderRead && !race.track)
        Log("results: the race has no catalogue track; nothing is paid or opened");
    reward = RaceRewards::Work(state->itemContainer, *data, race);
    // The payout is applied and saved here, before a row is shown, so leaving the screen early
    // does not cost it.
    if (reward.paid) {
        RaceRewards::Apply(reward, state->itemContainer);
        state->SaveInventory();
    }
    if (UnlockedManager* announcer = UnlockedManager::instance.get()) announcer->lastStar = reward.lastStar;
    star = reward.star;
    if (moneyText) moneyText->SetText(fmt::format("+{}", reward.money));
    if (starText) starText->SetText(fmt::format("+{}", reward.star));
}

void FinishResultManager::SetFinishData() {
    if (tablesStarted_) return;  // one table per screen, whatever the scene binds twice
    tablesStarted_ = true;
    AddProgressFreeRide();
    SpawnTabs();
}

void FinishResultManager::AddProgressFreeRide() {
    // The tracks went into the profile with the money; this only names them for the announcer.
    unlockedNewTrack = reward.unlockedNewTrack;
    idTrack = reward.idTrack;
    indexFree = reward.indexFree;
}

void FinishResultManager::SpawnTabs() {
    finishDatas.clear();
    for (int id : riderIds) {
        // A rider without details is skipped and the later ones move up: for the order 3, 0, 5
        // with no details for 3, rider 0 gets row 1 and rider 5 row 2. Id 0 is the player.
        auto detail = std::find_if(allUserInfo.begin(), allUserInfo.end(),
                                   [id](const RiderDetail& d) { return d.riderId == id; });
        if (detail == allUserInfo.end()) continue;
        finishDatas.push_back(FinishData{detail->userName, detail->times, id == 0, detail->bestTimes});
    }
    StartCoroutine(SpawnDataTabs(false, dataFinishTabTemplate, dataFinishContainer));
}

// The Refs are taken by value so that they live in the coroutine frame across each co_await.
Task FinishResultManager::SpawnDataTabs(bool isEvent, Ref<GameObject> tabTemplate, Ref<Transform> container) {
    (void)isEvent;
    // Five rows take 5 x 0.1 s plus the final 1 s, so the hand-over comes after about 1.5 s; the
    // waits run even without a template.
    for (size_t i = 0; i < finishDatas.size(); ++i) {
        if (tabTemplate) {
            GameObject* row = Instantiate(tabTemplate.get(), container.get());
            row->SetActive(true);
            rows.emplace_back(row);
            if (auto* tab = row->GetComponent<FinishDataTab>())
                tab->SetData(finishDatas[i], int(i) + 1, finishDatas[i].isPlayer);
        }
        co_await WaitForSeconds(kRowWait);
    }
    co_await WaitForSeconds(kAfterRows);
    const DataResources* data = DataResources::Instance();
    const TrophyModel* trophy = nullptr;
    // An index outside the trophy list, such as a negative one, leaves `trophy` null, and the
    // hand-over still happens.
    if (data && reward.trophyIndex >= 0 && reward.trophyIndex < int(data->trophies.size()))
        trophy = &data->trophies[size_t(reward.trophyIndex)];
    rowsShown = true;
    if (UnlockedManager* announcer = UnlockedManager::instance.get())
        announcer->AddStar(star, unlockedNewTrack, idTrack, indexFree, trophy);
}

void FinishResultManager::ShowChart() {
    RaceChartView* chart = raceChart.get();
    if (!chart) return;
    RaceLapChart laps;
    if (!orderRead || !ReadLapChart(laps)) {
        chart->gameObject()->SetActive(false);
        return;
    }
    chart->Show(laps, riderIds);
}

bool FinishResultManager::ReadLapChart(RaceLapChart& laps) const {
    const std::string text = PlayerPrefs::GetString(RaceLapChart::kPrefKey);
    std::string why;
    if (text.empty())
        Log("results: the race left no lap record; the chart is left out");
    else if (!FromJsonText(text, laps, &why))
        Log("results: the lap record is unreadable (" + why + "); the chart is left out");
    else if (!laps.IsConsistent())
        Log("results: the lap record does not fit together; the chart is left out");
    else
        return true;
    return false;
}

void FinishResultManager::Home() {
    // The time scale is restored before the isLoading check, so a repeated call still resets it.
    Time::SetTimeScale(1);
    if (isLoading) return;
    isLoading = true;
    Resources::UnloadUnusedAssets();
    LoadThroughLoader("MainMenu", true, true);
}

void FinishResultManager::Restart() {
    Time::SetTimeScale(1);
    if (isLoading) return;
    // The flag is shared with Home: whichever runs first wins, and later calls load nothing.
    isLoading = true;
    const StaticData* state = StaticData::Instance();
    // Without a known track there is nothing to replay, so the main menu is loaded instead.
    if (state && state->track)
        LoadThroughLoader(state->track->trackScene, true, false);
    else
        LoadThroughLoader("MainMenu", true, true);
}
