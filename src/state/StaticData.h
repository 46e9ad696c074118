#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/render/Texture.h"
#include "state/ModelContainer.h"
#include "state/RaceProgressContainer.h"
#include "state/TrackModel.h"

/// The global game state: the player profile ("Inventory.json"), typed access to the settings in
/// the preference store, the race selection handed from the menus to the race, and the frame-rate
/// table. One live instance survives every scene load.
///
/// Every property is static and goes through Instance(), so `StaticData::Money()` and
/// `StaticData::Instance()->Money()` are the same. Assigning a profile property saves the whole
/// profile at once; the list getters return the profile's own lists, so adding to one changes
/// memory only until the next save.
class StaticData : public Component {
public:
    int nextTrack = 0;                // career id opened by a win on `track`
    int currentTrackCareerIndex = 0;  // index of the chosen track in the menu's list
    int eventId = 0;                  // career event; the results multiply stars by eventId + 1
    bool isFreeRide = false;
    std::shared_ptr<Sprite> trackSprite;  // picture of the chosen track
    TrackModel* track = nullptr;          // points into DataResources; null until the player picks one
    ModelContainer itemContainer;         // the profile in memory
    /// Whether the last LoadInventory found a readable profile (a missing one is written at once,
    /// so the file's existence says nothing after start-up).
    bool profileFound = false;

    /// Boost level: boost input times remaining fuel, written every frame by the boost control.
    static inline float dValue = 0;
    static constexpr std::array<int, 4> fpsList{30, 45, 60, 90};
    static inline Ref<StaticData> instance;

    /// Race settings that stand in for the stored ones without touching the preference store
    /// (a headless race rides its own laps, riders and scheme and leaves the player's as they were).
    struct RaceSettings {
        std::optional<int> controller, lap, opponents;
    };
    static inline RaceSettings raceOverride;

    /// `index` when it names one of `count` entries, else the nearest entry, with a log line
    /// naming `what`. 0 when there are no entries.
    static int NearestEntry(int index, int count, const std::string& what);

    /// The live instance, created with the ad manager and the catalogue when there is none.
    /// Null only without a world (or while it shuts down).
    static StaticData* Instance();

    // Profile properties.
    static int Money();
    static void SetMoney(int value);
    static int Stars();
    static void SetStars(int value);
    /// Index into fpsList as stored; SetFps() applies it.
    static int Fps();
    static void SetFps(int value);
    static std::string Username();
    static void SetUsername(const std::string& value);
    static std::vector<int>& FreeRideProgress();  // the profile's `trackProgress`
    static void SetFreeRideProgress(std::vector<int> value);
    static std::vector<int>& CareerProgress();  // the profile's `trackFreeRideProgress`
    static void SetCareerProgress(std::vector<int> value);
    static std::vector<int>& Trophies();
    static void SetTrophies(std::vector<int> value);

    // Preference-backed settings.
    static int Quality();
    static void SetQuality(int value);
    static int Controller();
    static void SetController(int value);
    static int ScreenType();
    static void SetScreenType(int value);
    static int Difficulty();
    static void SetDifficulty(int value);
    static int Opponents();
    static void SetOpponents(int value);
    static int Lap();
    static void SetLap(int value);
    static float VolumeEngine();
    static void SetVolumeEngine(float value);
    static float VolumeUI();
    static void SetVolumeUI(float value);
    static float VolumeAudience();
    static void SetVolumeAudience(float value);
    static float VolumeEffect();
    static void SetVolumeEffect(float value);

    /// Sets the engine's target frame rate from the stored index. An index outside fpsList runs
    /// at 60 per second; the stored value stays until the settings change it.
    static void SetFps();
    /// The frame rate that SetFps applies for a stored index.
    static int FrameRateFor(int fpsIndex);

    void LoadInventory();
    void SaveInventory();
    /// A new default profile in memory; not saved.
    void ResetData();

    // Career event standings, one file per event.
    static std::optional<RaceProgressContainer> RaceProgress(int eventId);
    /// The player's 1-based place in the event (0 when unknown) and the player's points.
    static int GetRankAndPoint(int& finalPoint, int eventId);
    static void DeleteData(int eventId);

    static std::string ProfilePath();
    /// Where an unreadable profile is kept before the default replaces it.
    static std::string CorruptProfilePath();
    static std::string StandingsPath(int eventId);

    /// Instantiates the resource template "Data" under this object at the origin.
    void InstantiateCatalogue();

    void Awake() override;

    static constexpr auto fields() {
        return std::tuple{field("nextTrack", &StaticData::nextTrack),
                          field("currentTrackCareerIndex", &StaticData::currentTrackCareerIndex),
                          field("eventId", &StaticData::eventId),
                          field("isFreeRide", &StaticData::isFreeRide),
                          field("trackSprite", &StaticData::trackSprite),
                          field("itemContainer", &StaticData::itemContainer)};
    }

private:
    /// The live profile; a detached default when there is no world, so reads never crash.
    static ModelContainer& Profile();
    static void SaveLive();
};
