#include "frontend/QuickRaceFlow.h"

#include <algorithm>

#include "platform/App.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/TypeRegistry.h"
#include "race/HeadlessRace.h"
#include "race/MotocrossRaceManager.h"
#include "race/MotocrossUserInfo.h"
#include "state/DataResources.h"
#include "state/QualityManager.h"
#include "state/StaticData.h"

namespace {
const bool registered = RegisterComponent<QuickRaceFlow>("QuickRaceFlow");

// A plain start (no --scene) goes racing.
const bool startHook = [] {
    App::AddStartListener([](const AppOptions& o) {
        if (o.Has("--scene") || QuickRaceFlow::instance) return;
        GameObject* go = GameObject::Create("QuickRaceFlow");
        go->SetActive(false);  // settings first, then Awake
        auto* flow = go->AddComponent<QuickRaceFlow>();
        flow->fixedScene = o.Get("--race");
        flow->lapsOverride = int(o.GetNumber("--laps", 0));
        flow->opponentsOverride = int(o.GetNumber("--opponents", 0));
        go->SetActive(true);
    });
    return true;
}();

bool IsOpen(const TrackModel& t) {
    const auto& open = StaticData::CareerProgress();
    return std::find(open.begin(), open.end(), t.id) != open.end();
}
}  // namespace

void QuickRaceFlow::Awake() {
    if (instance && instance.get() != this) {
        ::Destroy(gameObject());
        return;
    }
    instance = this;
    DontDestroyOnLoad(gameObject());
    // As the loading screen will: every new scene gets the stored graphics quality.
    sceneListener_ = SceneManager::AddSceneLoadedListener([](const Scene&) {
        if (QualityManager* q = QualityManager::Instance()) q->ForceUpdateQuality(StaticData::Quality());
    });
}

void QuickRaceFlow::OnDestroy() {
    if (sceneListener_) SceneManager::RemoveSceneLoadedListener(sceneListener_);
}

void QuickRaceFlow::Start() {
    if (instance.get() != this) return;
    nextIndex = std::max(0, NextOpenCareerTrack(0));
    BeginNextRace();
}

int QuickRaceFlow::NextOpenCareerTrack(int from) {
    DataResources* data = DataResources::Instance();
    if (!data || data->freeRideTracks.empty()) return -1;
    const int n = int(data->freeRideTracks.size());
    for (int k = 0; k < n; ++k) {
        int i = ((from + k) % n + n) % n;
        const TrackModel& t = data->freeRideTracks[i];
        if (IsOpen(t) && SceneManager::Exists(t.trackScene)) return i;
    }
    return -1;
}

bool QuickRaceFlow::SetUpRace(int careerIndex) {
    DataResources* data = DataResources::Instance();
    StaticData* state = StaticData::Instance();
    if (!data || !state || careerIndex < 0 || careerIndex >= int(data->freeRideTracks.size())) return false;
    TrackModel& track = data->freeRideTracks[careerIndex];
    if (!SceneManager::Exists(track.trackScene)) {
        Log("quick race: track " + std::to_string(track.id) + " has no scene '" + track.trackScene + "'");
        return false;
    }
    state->track = &track;
    state->isFreeRide = false;
    state->nextTrack = track.nextId;
    state->currentTrackCareerIndex = careerIndex;
    StaticData::SetOpponents(int(track.opponents.size()));
    StaticData::SetLap(track.lap);
    StaticData::SetDifficulty(2);
    SceneManager::LoadScene(track.trackScene);
    return true;
}

void QuickRaceFlow::ApplyOverrides() const {
    if (lapsOverride > 0) StaticData::SetLap(lapsOverride);
    if (opponentsOverride > 0) StaticData::SetOpponents(opponentsOverride);
    const TrackModel* t = StaticData::Instance() ? StaticData::Instance()->track : nullptr;
    Log("race: " + (t ? t->trackName + " (" + t->trackScene + ")" : fixedScene) + ", " +
        std::to_string(StaticData::Opponents()) + " riders, lap setting " +
        std::to_string(StaticData::Lap()));
}

void QuickRaceFlow::BeginFixedRace() {
    DataResources* data = DataResources::Instance();
    int index = -1;
    if (data)
        for (size_t i = 0; i < data->freeRideTracks.size() && index < 0; ++i)
            if (data->freeRideTracks[i].trackScene == fixedScene) index = int(i);
    if (index >= 0 ? !SetUpRace(index) : !SceneManager::Exists(fixedScene)) {
        Log("quick race: scene '" + fixedScene + "' cannot be raced");
        return;
    }
    if (index < 0) SceneManager::LoadScene(fixedScene);  // a scene no career track names
    ApplyOverrides();
    currentIndex_ = index;
}

void QuickRaceFlow::BeginNextRace() {
    finishedAt_ = -1;
    stored_ = false;
    if (!fixedScene.empty()) {
        BeginFixedRace();
        return;
    }
    int index = NextOpenCareerTrack(nextIndex);
    if (index < 0 || !SetUpRace(index)) {
        Log("quick race: no open career track has a scene");
        return;
    }
    currentIndex_ = index;
    nextIndex = index + 1;
    ApplyOverrides();
}

bool QuickRaceFlow::PlayerFinished() const {
    for (MotocrossUserInfo* info : FindObjectsOfType<MotocrossUserInfo>())
        if (info->riderId == 0) return info->isFinished;
    return false;
}

void QuickRaceFlow::Update() {
    MotocrossRaceManager* race = MotocrossRaceManager::instance.get();
    if (!race) return;
    if (Input::GetKeyDown(Key::R)) {  // restart the same track
        nextIndex = std::max(0, currentIndex_);
        BeginNextRace();
        return;
    }
    if (finishedAt_ < 0) {
        if (PlayerFinished()) finishedAt_ = Time::time();
        return;
    }
    if (!stored_ && Time::time() - finishedAt_ >= 1.0f) {
        // Without a HUD nobody else stores the final order.
        race->SetFinishData();
        stored_ = true;
        RiderPositions positions;
        if (FromJsonText(PlayerPrefs::GetString(RiderPositions::kPrefKey), positions))
            Log("final order:\n" + FormatRaceTable(positions));
    }
    if (Time::time() - finishedAt_ >= resultSeconds) BeginNextRace();
}
