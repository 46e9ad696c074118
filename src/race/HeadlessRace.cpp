#include "race/HeadlessRace.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "bike/MotocrossController.h"
#include "platform/App.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "platform/audio/AudioDevice.h"
#include "race/KeyboardDriver.h"
#include "race/MotocrossRaceManager.h"
#include "race/MotocrossUIRaceManager.h"
#include "race/MotocrossUserInfo.h"
#include "routing/MotocrossAIController.h"
#include "routing/MotocrossWaypoint.h"
#include "routing/MotocrossWaypointTracker.h"
#include "state/DataResources.h"
#include "state/StaticData.h"

namespace {
constexpr float kSecondsPerLapLimit = 300;

/// The catalogue's record of a track scene: career entries first, as the headless race is one.
TrackModel* FindTrack(const std::string& scene) {
    DataResources* data = DataResources::Instance();
    if (!data) return nullptr;
    for (auto* list : {&data->freeRideTracks, &data->freeTracks})
        for (TrackModel& t : *list)
            if (t.trackScene == scene) return &t;
    return nullptr;
}

/// The race's own settings stand in for the stored ones while it runs.
class RaceSettingsScope {
public:
    explicit RaceSettingsScope(const HeadlessRaceOptions& o) {
        StaticData::raceOverride.lap = o.laps - 1;
        StaticData::raceOverride.opponents = o.riders;
        StaticData::raceOverride.controller = SchemeOf(o.autopilot);
        PlayerPrefs::DeleteKey(RiderPositions::kPrefKey);
        PlayerPrefs::DeleteKey(RaceLapChart::kPrefKey);
        if (StaticData* data = StaticData::Instance()) data->isFreeRide = false;
    }
    ~RaceSettingsScope() { StaticData::raceOverride = {}; }
    RaceSettingsScope(const RaceSettingsScope&) = delete;
    RaceSettingsScope& operator=(const RaceSettingsScope&) = delete;
};

/// The player's preference store is left as the race found it: nothing reaches the file while
/// the race runs, and afterwards only the race's own record (the final order and the lap chart,
/// which every race stores for the results) is kept. Track hints seen and settings written by the
/// race's scene are forgotten.
class PlayerStoreScope {
public:
    PlayerStoreScope() : snapshot_(PlayerPrefs::Snapshot()), wasMemoryOnly_(PlayerPrefs::memoryOnly()) {
        PlayerPrefs::SetMemoryOnly(true);
    }
    ~PlayerStoreScope() { Finish(); }
    void Finish() {
        if (finished_) return;
        finished_ = true;
        PlayerPrefs::Restore(snapshot_, {RiderPositions::kPrefKey, RaceLapChart::kPrefKey});
        PlayerPrefs::SetMemoryOnly(wasMemoryOnly_);
        PlayerPrefs::Save();
    }
    PlayerStoreScope(const PlayerStoreScope&) = delete;
    PlayerStoreScope& operator=(const PlayerStoreScope&) = delete;

private:
    std::string snapshot_;
    bool wasMemoryOnly_;
    bool finished_ = false;
};

/// Sums the player's put-backs over every bike the player rides (a crash brings a fresh bike).
class TrackRespawnWatch {
public:
    void Frame(const MotocrossUserInfo& player, HeadlessRaceResult& out) {
        auto* tracker = player.GetComponent<MotocrossWaypointTracker>();
        if (!tracker) return;
        if (tracker != last_) {
            last_ = tracker;
            seen_ = tracker->respawnCount;
        }
        out.playerTrackRespawns += tracker->respawnCount - seen_;
        seen_ = tracker->respawnCount;
    }

private:
    const MotocrossWaypointTracker* last_ = nullptr;
    int seen_ = 0;
};

void SelectTrack(const std::string& scene) {
    if (StaticData* data = StaticData::Instance()) {
        data->track = FindTrack(scene);
        if (!data->track) Log("no catalogue track races on " + scene + "; the scene's own tuning is used");
    }
}

void StartCountdown(MotocrossRaceManager* m) {
    if (auto* hud = MotocrossUIRaceManager::instance.get())
        hud->Ready();
    else
        m->Ready();
}

void StoreFinishData(MotocrossRaceManager* m) {
    if (auto* hud = MotocrossUIRaceManager::instance.get())
        hud->SetFinishData();
    else
        m->SetFinishData();
}

/// Adds computer riders (copies of the scene's own, under new ids) and grid rows until the
/// race has room for `riders`. The copies are templates owned by `keep`.
void ExtendGrid(MotocrossRaceManager* m, int riders, std::vector<std::unique_ptr<GameObject>>& keep) {
    std::vector<MotocrossUserInfo*> computers;
    int nextId = 1;
    for (const auto& r : m->riders)
        if (r) {
            nextId = std::max(nextId, r->riderId + 1);
            if (r->riderId != 0) computers.push_back(r.get());
        }
    std::vector<int> ids;
    for (int id : m->riderIds)
        if (id != 0) ids.push_back(id);
    for (size_t k = 0; int(ids.size()) < riders - 1 && !computers.empty(); ++k) {
        GameObject* copy = Engine::CloneDormant(nullptr, computers[k % computers.size()]->gameObject());
        auto* info = copy->GetComponent<MotocrossUserInfo>();
        info->riderId = nextId++;
        info->userName = fmt::format("{} {}", info->userName, info->riderId);
        m->riders.push_back(info);
        ids.push_back(info->riderId);
        keep.emplace_back(copy);
    }
    m->riderIds = ids;
    auto& slots = m->allPositions;
    if (slots.size() < 4) return;
    // Rows go on backwards with the spacing of the last two rows.
    for (size_t i = slots.size(); int(slots.size()) < riders; ++i) {
        const Transform* back = slots[i - 2].get();
        const Vector3 step = back->position() - slots[i - 4]->position();
        GameObject* slot = GameObject::Create(fmt::format("ExtraSlot{}", i));
        slot->transform()->SetParent(back->parent());
        slot->transform()->SetPositionAndRotation(back->position() + step, back->rotation());
        slots.push_back(slot->transform());
    }
}

/// Stands in for the HUD's respawn button: a player whose bike has made no headway for a while
/// (wedged against a fence or a prop) presses it, as a person at the screen would.
class StuckPlayerWatch {
public:
    static constexpr float kStuckSeconds = 8;
    static constexpr float kHeadway = 2;  // metres of route progress that count as moving

    /// True when it pressed the button this frame.
    bool Frame(MotocrossUserInfo& player, float dt) {
        auto* bike = player.GetComponent<MotocrossController>();
        auto* tracker = player.GetComponent<MotocrossWaypointTracker>();
        if (!bike || !tracker || !bike->isStarted || bike->IsBroken || player.isFinished) {
            Reset(player);
            return false;
        }
        if (&player != last_ || tracker->Progress() > mark_ + kHeadway || tracker->Progress() < mark_) {
            Reset(player);
            mark_ = tracker->Progress();
            return false;
        }
        waited_ += dt;
        if (waited_ < kStuckSeconds) return false;
        if (auto* ai = player.GetComponent<MotocrossAIController>()) ai->SetJustOutTrack(false);
        tracker->Respawn(player.transform());
        Reset(player);
        return true;
    }

private:
    void Reset(MotocrossUserInfo& player) {
        last_ = &player;
        waited_ = 0;
        if (auto* tracker = player.GetComponent<MotocrossWaypointTracker>()) mark_ = tracker->Progress();
    }
    const MotocrossUserInfo* last_ = nullptr;
    float mark_ = 0;
    float waited_ = 0;
};

/// Counts falls and restarts from the race's records: a fall when a rider's bike starts falling,
/// a restart when a fallen rider's record has moved to a fresh bike that is riding.
class CrashWatch {
public:
    void Frame(const MotocrossRaceManager& m, HeadlessRaceResult& out) {
        for (const auto& r : m.allUserInfo) {
            const MotocrossUserInfo* info = r.get();
            const MotocrossController* bike = info ? info->GetComponent<MotocrossController>() : nullptr;
            if (!bike) continue;
            const uint64_t id = bike->GetInstanceID();
            auto fallen = fallenBike_.find(info->riderId);
            if (fallen == fallenBike_.end()) {
                if (bike->isFalling) {
                    fallenBike_[info->riderId] = id;
                    ++out.crashes;
                    out.crashedRiders.insert(info->riderId);
                }
            } else if (fallen->second != id && !bike->isFalling) {
                fallenBike_.erase(fallen);
                ++out.restarts;
            }
        }
    }

private:
    std::map<int, uint64_t> fallenBike_;  // rider id -> the bike that fell
};

/// Loads the race's scene (set up by the options' hook, or the named one with its catalogue
/// track); false with the error set when there is no such scene.
bool LoadRaceScene(const HeadlessRaceOptions& o, std::string& scene, int& laps, HeadlessRaceResult& out) {
    scene = o.scene;
    laps = o.laps;
    if (o.setUpRace) {
        scene = o.setUpRace();
        laps = MotocrossRaceManager::MaxLapFor(StaticData::Lap());
    } else {
        SelectTrack(scene);
    }
    if (SceneManager::Exists(scene) && SceneManager::LoadSceneNow(scene)) return true;
    out.error = "no track scene named " + scene;
    return false;
}

/// The final order the race stored once the player finished, read back as the results screen would.
void TakeFinalOrder(Engine& engine, const HeadlessRaceOptions& o, MotocrossRaceManager* m,
                    HeadlessRaceResult& out) {
    StoreFinishData(m);
    out.storedText = PlayerPrefs::GetString(RiderPositions::kPrefKey);
    std::string why;
    if (FromJsonText(out.storedText, out.positions, &why))
        out.finished = true;
    else
        out.error = "the stored final order does not parse: " + why;
    if (!out.finished || !o.afterRace) return;
    engine.SetDrawn(true);  // the results screen lays itself out as it would for a player
    o.afterRace(engine, out);
}

std::string TimeLimitReport(const std::string& scene, float limit, const MotocrossRaceManager& m,
                            const MotocrossUserInfo& player) {
    std::string report =
        fmt::format("the race on {} did not finish within {:.0f} s of game time (player on lap {}/{})", scene,
                    limit, player.currentLap, m.maxLap);
    for (const auto& r : m.allUserInfo)
        if (r)
            report += fmt::format("\n  {} ({}): lap {}, {:.0f} m{}", r->userName, r->riderId, r->currentLap,
                                  r->currentProgress, r->isFinished ? ", finished" : "");
    return report;
}

/// One race from the grid to the player's finish, frame by frame, with the watches that stand in
/// for the person at the screen and count what happened.
class RaceRun {
public:
    RaceRun(Engine& engine, const HeadlessRaceOptions& o, std::string scene, float limit)
        : engine_(engine), o_(o), scene_(std::move(scene)), limit_(limit) {}

    /// Runs one frame; false once the race is over (finished, or stopped with the error set).
    bool Frame(float dt, HeadlessRaceResult& out) {
        if (o_.autopilot == Autopilot::Keys) keys_.DrivePlayer(MotocrossRaceManager::instance.get());
        engine_.Frame(dt);
        Input::EndFrame();
        out.simulatedSeconds += dt;
        MotocrossRaceManager* m = MotocrossRaceManager::instance.get();
        if (!m) return Stop(out, scene_ + " has no race manager");
        if (o_.everyFrame) o_.everyFrame(*m, out.simulatedSeconds);
        crashes_.Frame(*m, out);
        if (!countdownAsked_ && m->count > 0 && !m->isReady && !m->isStarted) {
            StartCountdown(m);
            countdownAsked_ = true;
        }
        if (m->count == 0)
            return Stop(
                out, "no rider could be spawned on " + scene_ + " (rider templates or grid slots missing)");
        MotocrossUserInfo* player = m->RecordOf(0);
        if (!player) return Stop(out, "the player is not among the riders of " + scene_);
        if (stuck_.Frame(*player, dt)) ++out.playerRespawns;
        putBacks_.Frame(*player, out);
        if (player->isFinished) {
            TakeFinalOrder(engine_, o_, m, out);
            return false;
        }
        if (out.simulatedSeconds > limit_) return Stop(out, TimeLimitReport(scene_, limit_, *m, *player));
        return true;
    }

private:
    static bool Stop(HeadlessRaceResult& out, std::string error) {
        out.error = std::move(error);
        return false;
    }
    Engine& engine_;
    const HeadlessRaceOptions& o_;
    const std::string scene_;
    const float limit_;
    bool countdownAsked_ = false;
    CrashWatch crashes_;
    StuckPlayerWatch stuck_;
    TrackRespawnWatch putBacks_;
    KeyboardDriver keys_;
};
}  // namespace

HeadlessRaceResult RunHeadlessRace(const HeadlessRaceOptions& o) {
    HeadlessRaceResult out;
    const auto wallStart = std::chrono::steady_clock::now();
    Random::InitState(o.seed);
    AudioDevice::RunSilent("headless race");
    PlayerStoreScope store;  // outlives the world, whose teardown may still write
    Engine engine;
    engine.SetDrawn(false);
    RaceSettingsScope settings(o);
    HeadlessRaceOptions options = o;
    if (o.afterRace)
        options.afterRace = [&store, &o](Engine& e, HeadlessRaceResult& r) {
            store.Finish();  // what the results screen after the race stores is not the race's
            o.afterRace(e, r);
        };
    std::string scene;
    int laps = 0;
    if (!LoadRaceScene(o, scene, laps, out)) return out;
    std::vector<std::unique_ptr<GameObject>> extraTemplates;
    if (o.extendGrid && MotocrossRaceManager::instance)
        ExtendGrid(MotocrossRaceManager::instance.get(), o.riders, extraTemplates);
    const float dt = 1.0f / (o.fps > 0 ? o.fps : 60.0f);
    const float limit = o.timeLimit > 0 ? o.timeLimit : kSecondsPerLapLimit * float(laps) + 60;
    RaceRun run(engine, options, scene, limit);
    while (run.Frame(dt, out)) {
    }
    out.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return out;
}

std::string FormatRaceTable(const RiderPositions& positions) {
    std::string table =
        fmt::format("{:<6}{:<22}{:<12}{:<12}{}\n", "place", "rider", "total", "best lap", "result");
    for (size_t i = 0; i < positions.allUserInfo.size(); ++i) {
        const RiderDetail& d = positions.allUserInfo[i];
        const std::string rider = fmt::format("{} ({})", d.userName, d.riderId);
        table += fmt::format("{:<6}{:<22}{:<12}{:<12}{}\n", i + 1, rider, d.times, d.bestTimes,
                             d.isFinish ? "finished" : "projected");
    }
    return table;
}

int SchemeOf(Autopilot autopilot) { return autopilot == Autopilot::Keys ? 3 : 0; }

namespace {
int RunRaceCommand(const AppOptions& o) {
    if (!o.headless()) return App::RunWindowed(o);  // the front end sets the race up at start
    HeadlessRaceOptions race;
    race.scene = o.Get("--race");
    race.laps = Mathf::Clamp(int(o.GetNumber("--laps", 3)), 1, 10);
    race.riders = Mathf::Clamp(int(o.GetNumber("--opponents", 8)), 1, 64);
    race.seed = uint32_t(o.GetNumber("--seed", 1));
    race.fps = float(o.GetNumber("--fps", 60));
    race.timeLimit = float(o.GetNumber("--seconds", 0));
    const std::string autopilot = o.Has("--autopilot") ? o.Get("--autopilot") : "ai";
    if (autopilot == "keys")
        race.autopilot = Autopilot::Keys;
    else if (autopilot != "ai") {
        std::fprintf(stderr, "unknown --autopilot '%s' (ai or keys)\n", autopilot.c_str());
        return 2;
    }
    const HeadlessRaceResult r = RunHeadlessRace(race);
    if (!r.finished) {
        std::fprintf(stderr, "race failed: %s\n", r.error.c_str());
        return 1;
    }
    std::printf("race on %s: %zu riders, %d laps, seed %u\n%s", race.scene.c_str(), r.positions.riders.size(),
                race.laps, race.seed, FormatRaceTable(r.positions).c_str());
    std::printf("crashes %d, restarts %d, player respawns %d (put back on the route %d times)\n", r.crashes,
                r.restarts, r.playerRespawns, r.playerTrackRespawns);
    std::printf("simulated %.1f s in %.2f s of wall time (%.1fx)\n", r.simulatedSeconds, r.wallSeconds,
                r.wallSeconds > 0 ? r.simulatedSeconds / r.wallSeconds : 0.0);
    return 0;
}

const bool registered = [] {
    App::RegisterCommand({"--race", true,
                          "race on track scene NAME (with --headless: one whole race, then the final table)",
                          RunRaceCommand});
    App::RegisterOption(
        "--laps", true,
        "laps of a race run with --race (default 3 headless; a drawn race uses the stored lap setting)");
    App::RegisterOption("--opponents", true,
                        "riders of a race run with --race, the player included (default 8 headless; a drawn "
                        "race takes the track's grid)");
    App::RegisterOption(
        "--autopilot", true,
        "who rides the player's bike in a --race: ai or keys (headless default ai; drawn, the player)");
    return true;
}();
}  // namespace
