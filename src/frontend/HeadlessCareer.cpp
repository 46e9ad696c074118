/*
 * Plays one career race and its results screen without a window and turns the outcome into a
 * printable report. RunHeadlessCareer gives the race runner two callbacks: setUpRace chooses the
 * track and stores it as the selection, and afterRace drives the results scene until the rewards
 * are handed over. Both write into the same result, whose ok flag is set only at that hand-over.
 * The --career command wraps this with preferences held in memory.
 */
#include "frontend/HeadlessCareer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>

#include "frontend/TrackSelection.h"
#include "frontend/UnlockedManager.h"
#include "platform/App.h"
#include "platform/Engine.h"
#include "platform/PlayerPrefs.h"
#include "platform/SceneManager.h"
#include "race/FinishResultManager.h"
#include "race/MotocrossRaceManager.h"
#include "state/DataResources.h"
#include "state/StaticData.h"

namespace {
constexpr const char* kResultScene = "ResultMenu";
constexpr float kResultsLimit = 120;  // game seconds the results screen may take to hand over

bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Judges a track by what its win would still give, as no separate record of wins is consulted. A
// next track that is not in the career progress, or a trophy not yet held, makes it unbeaten. A
// negative or out-of-range nextIndex opens nothing, so a last track without a trophy counts as
// beaten from the start.
bool Beaten(const TrackModel& t, const DataResources& data) {
    const bool opensNext = t.nextIndex >= 0 && t.nextIndex < int(data.freeRideTracks.size());
    if (opensNext && !Contains(StaticData::CareerProgress(), t.nextId)) return false;
    if (t.trophyIndex >= 0 && !Contains(StaticData::Trophies(), t.trophyIndex)) return false;
    return true;
}

// Names come out in the order of the ids, and an id that matches no track is left out.
std::string TrackNames(const std::vector<TrackModel>& tracks, const std::vector<int>& ids) {
    std::string out;
    for (int id : ids)
        for (const TrackModel& t : tracks)
            if (t.id == id) out += (out.empty() ? "" : ", ") + t.trackName;
    return out;
}

// Call this only for a result that is ok: careerIndex and the reward's track and trophy indices
// are used on the catalogue lists without a range check.
std::string Report(const HeadlessCareerResult& r, const DataResources& data) {
    const TrackModel& raced = data.freeRideTracks[size_t(r.careerIndex)];
    std::string out = fmt::format("career race on {} ({}), career track {}: {} riders, {} laps\n{}",
                                  raced.trackName, raced.trackScene, r.careerIndex,
                                  r.race.positions.riders.size(), MotocrossRaceManager::MaxLapFor(raced.lap),
                                  FormatRaceTable(r.race.positions));
    out += fmt::format("earned +{} money, +{} stars (now {} money, {} stars)\n", r.reward.money,
                       r.reward.star, r.moneyAfter, r.starsAfter);
    if (r.reward.unlockedNewTrack)
        out += fmt::format("opened career track {} (id {})\n", data.freeRideTracks[size_t(r.reward.idTrack)].trackName,
                           r.reward.openedCareerId);
    if (!r.reward.openedFreeRideIds.empty())
        out += "opened free-ride tracks " + TrackNames(data.freeTracks, r.reward.openedFreeRideIds) + "\n";
    if (r.reward.trophyIndex >= 0)
        out += "won the " + data.trophies[size_t(r.reward.trophyIndex)].trophyName + " trophy\n";
    if (!r.reward.unlockedNewTrack && r.reward.openedFreeRideIds.empty() && r.reward.trophyIndex < 0)
        out += "nothing opened\n";
    return out;
}

/// The results screen, as the HUD's finish panel leads to it, until it hands over.
void RunResults(Engine& engine, float dt, HeadlessCareerResult& out) {
    if (!SceneManager::Exists(kResultScene)) {
        out.error = std::string("there is no scene ") + kResultScene;
        return;
    }
    SceneManager::LoadScene(kResultScene);
    // The limit counts simulated time, not wall-clock time: at 60 frames per second it allows
    // about 7200 frames, however quickly they run.
    for (float t = 0; t < kResultsLimit; t += dt) {
        engine.Frame(dt);
        // Both instances are looked up again after each frame, since the scene creates and
        // destroys them while it runs. The reward and totals are copied out at the hand-over, so
        // the report does not depend on the scene staying loaded.
        const UnlockedManager* announcer = UnlockedManager::instance.get();
        const FinishResultManager* results = FinishResultManager::instance.get();
        if (results && announcer && announcer->handedOver) {
            out.reward = results->reward;
            out.moneyAfter = StaticData::Money();
            out.starsAfter = StaticData::Stars();
            out.ok = true;
            return;
        }
    }
    out.error = "the results screen did not hand over to the announcer";
}
}  // namespace

int NextCareerRace() {
    const DataResources* data = DataResources::Instance();
    if (!data) return -1;
    int firstOpen = -1;
    for (size_t i = 0; i < data->freeRideTracks.size(); ++i) {
        const TrackModel& t = data->freeRideTracks[i];
        // A track still waiting for its rewarded ad cannot be raced from the menu either.
        if (!Contains(StaticData::CareerProgress(), t.id) || !SceneManager::Exists(t.trackScene) ||
            TrackSelection::NeedsAd(t))
            continue;
        // The first unbeaten track wins at once, even if an open, beaten one came earlier. With
        // tracks 0 and 1 beaten and 2 unbeaten the answer is 2; with all three beaten it is 0,
        // kept in firstOpen.
        if (!Beaten(t, *data)) return int(i);
        if (firstOpen < 0) firstOpen = int(i);
    }
    return firstOpen;
}

namespace {
// Keeps the first career track of each distinct existing scene and wraps the turn around that
// list. Tracks on scenes A, A, B give the picks 0 and 2, so turn 3 takes 3 mod 2 = 1 and returns
// track 2. The turn must not be negative.
int CareerTrackOfSceneTurn(int turn) {
    const DataResources* data = DataResources::Instance();
    if (!data) return -1;
    std::vector<int> picks;
    std::vector<std::string> scenes;
    for (size_t i = 0; i < data->freeRideTracks.size(); ++i) {
        const std::string& scene = data->freeRideTracks[i].trackScene;
        if (!SceneManager::Exists(scene) || std::find(scenes.begin(), scenes.end(), scene) != scenes.end()) continue;
        scenes.push_back(scene);
        picks.push_back(int(i));
    }
    // The empty test also keeps the modulo from dividing by zero.
    return picks.empty() ? -1 : picks[size_t(turn) % picks.size()];
}
}  // namespace

HeadlessCareerResult RunHeadlessCareer(uint32_t seed, float fps,
                                       std::function<void(MotocrossRaceManager&, double)> everyFrame,
                                       const CareerRaceChoice& choice) {
    HeadlessCareerResult out;
    HeadlessRaceOptions race;
    race.everyFrame = std::move(everyFrame);
    race.seed = seed;
    race.fps = fps;
    race.autopilot = choice.autopilot;
    // The callbacks capture this function's locals by reference, so they are valid only until it
    // returns. The track is chosen in here, not before the run, and its index is recorded even
    // when the check below rejects it.
    race.setUpRace = [&] {
        out.careerIndex = choice.sceneTurn >= 0 ? CareerTrackOfSceneTurn(choice.sceneTurn) : NextCareerRace();
        DataResources* data = DataResources::Instance();
        if (!data || out.careerIndex < 0 || out.careerIndex >= int(data->freeRideTracks.size())) return std::string();
        TrackModel& track = data->freeRideTracks[size_t(out.careerIndex)];
        StaticData::Instance()->isFreeRide = false;  // as the career panel does when shown
        TrackSelection::Store(track, out.careerIndex);
        // The preview's settings, for this race only: the player's stored ones stay as they are.
        StaticData::raceOverride.lap = track.lap;
        StaticData::raceOverride.opponents = choice.riders > 0 ? choice.riders : int(track.opponents.size());
        return track.trackScene;
    };
    race.afterRace = [&](Engine& engine, HeadlessRaceResult& raced) {
        out.race = raced;
        // A frame rate of zero or less falls back to 60, because a step of zero or below would
        // keep the results loop from ever reaching its limit.
        RunResults(engine, 1.0f / (fps > 0 ? fps : 60.0f), out);
        if (out.ok) out.report = Report(out, *DataResources::Instance());
    };
    HeadlessRaceResult r = RunHeadlessRace(race);
    // An error from the results screen is kept, as it is more specific. Otherwise a negative index
    // means no track was found, and anything else takes the race's own error.
    if (!out.ok && out.error.empty())
        out.error = out.careerIndex < 0 ? "no open career track has a scene" : r.error;
    return out;
}

namespace {
int RunCareerCommand(const AppOptions& o) {
    if (!o.headless()) return App::RunWindowed(o);  // a windowed start is the career already
    PlayerPrefs::SetMemoryOnly(true);  // the race settings of this run are not the player's
    const HeadlessCareerResult r = RunHeadlessCareer(uint32_t(o.GetNumber("--seed", 1)), float(o.GetNumber("--fps", 60)));
    // Switched back before the result is examined, so the failure exit restores it too.
    PlayerPrefs::SetMemoryOnly(false);
    if (!r.ok) {
        std::fprintf(stderr, "career race failed: %s\n", r.error.c_str());
        return 1;
    }
    std::printf("%s", r.report.c_str());
    return 0;
}

const bool registered = [] {
    App::RegisterCommand({"--career", false,
                          "with --headless: race the profile's next open career track, then the results "
                          "screen pays into the profile and prints what the race earned",
                          RunCareerCommand});
    return true;
}();
}  // namespace
