/*
 * Launches a race without the track menu: one fixed scene, or the next open career track. A
 * catalogue track goes onto StaticData through SetUpRace, ApplyOverrides then replaces its laps
 * and riders, and the loader changes scene last. armed_ and watched_ carry the request across the
 * load, so Update can tell the race it asked for from others and give it the keyboard driver and
 * the restart key.
 */
#include "frontend/QuickRaceFlow.h"

#include <algorithm>

#include "frontend/LoadingManager.h"
#include "platform/App.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "platform/SceneManager.h"
#include "platform/Singleton.h"
#include "platform/Time.h"
#include "platform/TypeRegistry.h"
#include "race/HeadlessRace.h"
#include "race/MotocrossRaceManager.h"
#include "race/MotocrossUserInfo.h"
#include "state/DataResources.h"
#include "state/StaticData.h"

namespace {
const bool registered = RegisterComponent<QuickRaceFlow>("QuickRaceFlow");

// `--race SCENE` goes racing at once; a plain start stays on the home screen.
const bool startHook = [] {
    App::AddStartListener([](const AppOptions& o) {
        if (o.Has("--scene") || !o.Has("--race") || QuickRaceFlow::instance) return;
        GameObject* go = GameObject::Create("QuickRaceFlow");
        go->SetActive(false);  // settings first, then Awake
        auto* flow = go->AddComponent<QuickRaceFlow>();
        flow->fixedScene = o.Get("--race");
        // Zero stands for no override, as ApplyOverrides acts on positive counts only.
        flow->lapsOverride = int(o.GetNumber("--laps", 0));
        flow->opponentsOverride = int(o.GetNumber("--opponents", 0));
        if (o.Has("--autopilot")) flow->autopilot = o.Get("--autopilot");
        go->SetActive(true);
    });
    return true;
}();

bool IsOpen(const TrackModel& t) {
    const auto& open = StaticData::CareerProgress();
    return std::find(open.begin(), open.end(), t.id) != open.end();
}

void Load(const std::string& scene, bool useInfo, bool ad) {
    if (LoadingManager* loader = LoadingManager::Instance()) loader->LoadScene(scene, useInfo, ad, false);
}
}  // namespace

QuickRaceFlow* QuickRaceFlow::Instance() {
    // Awake claims `instance` while the component is added, so the return below finds it; with no
    // engine running nothing is created.
    if (!instance && Engine::Current()) GameObject::Create("QuickRaceFlow")->AddComponent<QuickRaceFlow>();
    return instance.get();
}

void QuickRaceFlow::Awake() {
    if (!ClaimSingleton(instance, this)) return;
    // The flow has to outlive the scene change it asks for, since Update waits for the race on the
    // far side.
    DontDestroyOnLoad(gameObject());
}

void QuickRaceFlow::Start() {
    // A duplicate that lost the claim in Awake must not start a second race.
    if (instance.get() == this && !fixedScene.empty()) BeginFixedRace();
}

int QuickRaceFlow::NextOpenCareerTrack(int from) {
    DataResources* data = DataResources::Instance();
    if (!data || data->freeRideTracks.empty()) return -1;
    const int n = int(data->freeRideTracks.size());
    for (int k = 0; k < n; ++k) {
        // The second modulo brings a negative remainder back into range: with 5 tracks, from -1
        // gives -1, then 4, and from 5 gives 0.
        int i = ((from + k) % n + n) % n;
        const TrackModel& t = data->freeRideTracks[i];
        if (IsOpen(t) && SceneManager::Exists(t.trackScene)) return i;
    }
    return -1;
}

bool QuickRaceFlow::SetUpRace(int careerIndex) {
    DataResources* data = DataResources::Instance();
    StaticData* state = StaticData::Instance();
    // The checks here and on the scene come before the first write, so a refused index leaves the
    // earlier selection as it was.
    if (!data || !state || careerIndex < 0 || careerIndex >= int(data->freeRideTracks.size())) return false;
    TrackModel& track = data->freeRideTracks[careerIndex];
    if (!SceneManager::Exists(track.trackScene)) {
        Log("quick race: track " + std::to_string(track.id) + " has no scene '" + track.trackScene + "'");
        return false;
    }
    // Points into the catalogue's own vector, so its entries must not move while the selection is
    // in use.
    state->track = &track;
    state->isFreeRide = false;
    state->nextTrack = track.nextId;
    state->currentTrackCareerIndex = careerIndex;
    StaticData::SetOpponents(int(track.opponents.size()));
    StaticData::SetLap(track.lap);
    StaticData::SetDifficulty(2);
    return true;
}

void QuickRaceFlow::ApplyOverrides() const {
    if (lapsOverride > 0) StaticData::SetLap(lapsOverride);
    if (opponentsOverride > 0) StaticData::SetOpponents(opponentsOverride);
    if (autopilot == "ai" || autopilot == "keys")
        StaticData::raceOverride.controller = SchemeOf(autopilot == "keys" ? Autopilot::Keys : Autopilot::Ai);
    else if (!autopilot.empty())
        Log("quick race: unknown autopilot '" + autopilot + "' (ai or keys); the player rides");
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
    // A catalogue track must pass SetUpRace; a scene outside the catalogue only has to exist.
    if (index >= 0 ? !SetUpRace(index) : !SceneManager::Exists(fixedScene)) {
        Log("quick race: scene '" + fixedScene + "' cannot be raced");
        return;
    }
    ApplyOverrides();
    currentIndex_ = index;
    armed_ = true;
    Load(fixedScene, false, false);
}

void QuickRaceFlow::StartNextCareerRace() {
    int index = NextOpenCareerTrack(nextIndex);
    if (index < 0 || !SetUpRace(index)) {
        Log("quick race: no open career track has a scene");
        return;
    }
    currentIndex_ = index;
    // May equal the track count; NextOpenCareerTrack wraps it back to 0.
    nextIndex = index + 1;
    ApplyOverrides();
    armed_ = true;
    // As the track preview: the ad before a race comes at most once every 180 s.
    bool ad = LoadingManager::timerAd > 180;
    if (ad) LoadingManager::timerAd = 0;
    Load(StaticData::Instance()->track->trackScene, true, ad);
}

void QuickRaceFlow::Update() {
    MotocrossRaceManager* race = MotocrossRaceManager::instance.get();
    // During a restart the old race can still be the instance until the new scene arrives;
    // comparing with watched_ keeps it from using up the request.
    if (race && armed_ && race != watched_.get()) {  // the race this flow asked for has arrived
        watched_ = race;
        armed_ = false;
    }
    if (!race || race != watched_.get()) return;
    if (autopilot == "keys") keys_.DrivePlayer(race);
    if (Input::GetKeyDown(Key::R)) {  // restart the same track
        if (!fixedScene.empty()) {
            BeginFixedRace();
        } else {
            // StartNextCareerRace has already moved nextIndex on: after racing index 3 it is 4, so
            // it goes back to 3 for the search to find that track again.
            nextIndex = std::max(0, currentIndex_);
            StartNextCareerRace();
        }
        return;
    }
}
