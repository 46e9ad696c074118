/*
 * Keeps the player's profile in memory and mirrors it to a JSON file, reads and writes settings in
 * the preference store, and reads or deletes the standings file of an event. Profile accessors go
 * through Profile(), which calls Instance() and so may create the object on first use; their
 * setters then save the whole file. The settings skip that path and need no instance. Creation has
 * a fixed order: the component, its profile, the ad manager, then the catalogue.
 */
#include "state/StaticData.h"

#include <stdexcept>

#include "ads/AdManager.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Mathf.h"
#include "platform/PlayerPrefs.h"
#include "platform/Resources.h"
#include "platform/Screen.h"
#include "platform/Singleton.h"
#include "platform/Time.h"
#include "platform/TypeRegistry.h"
#include "state/AudioVolumeSetup.h"
#include "state/DataResources.h"

namespace {
const bool registered = RegisterComponent<StaticData>("StaticData");

// Entry 2 of fpsList, which is 60.
constexpr int kDefaultFpsIndex = 2;

// Text that cannot be read and text that does not parse give the same nullopt, so a caller cannot
// tell the two apart.
template <class T>
std::optional<T> ReadRecord(const std::string& path) {
    auto text = Files::TryReadAllText(path);
    if (!text) return std::nullopt;
    T record;
    if (!FromJsonText(*text, record)) return std::nullopt;
    return record;
}
}  // namespace

// ---- lifecycle ------------------------------------------------------------------------------

StaticData* StaticData::Instance() {
    if (instance) return instance.get();
    Engine* world = Engine::Current();
    // Late calls during shutdown get null here instead of creating a new object in a world that is
    // going away.
    if (!world || world->shuttingDown()) return nullptr;
    GameObject* go = GameObject::Create("StaticData");
    go->AddComponent<StaticData>();
    // Awake passes `instance` to ClaimSingleton and nothing in this function assigns it, so it is
    // read back and checked before use.
    StaticData* created = instance.get();
    if (!created) return nullptr;
    created->LoadInventory();
    go->AddComponent<AdManager>();
    created->InstantiateCatalogue();
    return created;
}

void StaticData::Awake() {
    // An object that fails to claim the slot leaves before it touches the profile file, the volume
    // or the screen timeout.
    if (!ClaimSingleton(instance, this)) return;
    Screen::sleepTimeout = SleepTimeout::NeverSleep;
    LoadInventory();
    // The chosen master volume holds from the first screen, not only once the settings are opened.
    AudioVolumeSetup::SetListenerVolume(VolumeEffect());
    DontDestroyOnLoad(gameObject());
}

void StaticData::InstantiateCatalogue() {
    GameObject* data = Resources::LoadTemplate("Data");
    // Without the template nothing is instantiated, and Instance() still returns the new object.
    if (!data) return;
    Instantiate(data, Vector3(0, 0, 0), Quat::Identity(), transform());
}

// ---- profile --------------------------------------------------------------------------------

std::string StaticData::ProfilePath() { return Files::DataPath("Inventory.json"); }
std::string StaticData::CorruptProfilePath() { return Files::DataPath("Inventory.corrupt.json"); }

void StaticData::LoadInventory() {
    const std::string path = ProfilePath();
    // Declared outside the try so that the handler can reach the raw text. It stays empty when the
    // read itself throws, and then no rescue copy is written.
    std::optional<std::string> text;
    // Cleared first, so a reload that finds no readable file does not keep true from an earlier
    // load.
    profileFound = false;
    try {
        if (Files::Exists(path)) {
            text = Files::ReadAllText(path);
            // Parsed into a local, so a file that fails partway leaves itemContainer as it was.
            ModelContainer loaded;
            std::string error;
            if (!FromJsonText(*text, loaded, &error)) throw std::runtime_error(path + ": " + error);
            itemContainer = std::move(loaded);
            profileFound = true;
        } else {
            SaveInventory();
        }
        itemContainer.Check();
    } catch (const std::exception& e) {
        Log(e.what());
        // The default is about to replace the file; keep what was there for a later rescue.
        if (text) Files::TryWriteAllText(CorruptProfilePath(), *text);
        SaveInventory();
    }
}

void StaticData::SaveInventory() { Files::TryWriteAllText(ProfilePath(), ToJsonText(itemContainer)); }

void StaticData::ResetData() { itemContainer = ModelContainer(); }

ModelContainer& StaticData::Profile() {
    if (StaticData* s = Instance()) return s->itemContainer;
    // One object shared by all calls made without an instance: a value set this way can be read
    // back, but SaveLive skips the file because it finds no instance either.
    static ModelContainer detached;
    return detached;
}

void StaticData::SaveLive() {
    if (StaticData* s = Instance()) s->SaveInventory();
}

int StaticData::Money() { return Profile().money; }
void StaticData::SetMoney(int value) {
    // Memory changes first because SaveLive writes whatever the profile holds at that moment,
    // including edits made through the list getters since the last save.
    Profile().money = value;
    SaveLive();
}
int StaticData::Stars() { return Profile().star; }
void StaticData::SetStars(int value) {
    Profile().star = value;
    SaveLive();
}
int StaticData::Fps() { return Profile().fps; }
void StaticData::SetFps(int value) {
    Profile().fps = value;
    SaveLive();
}
std::string StaticData::Username() { return Profile().username; }
void StaticData::SetUsername(const std::string& value) {
    Profile().username = value;
    SaveLive();
}
std::vector<int>& StaticData::FreeRideProgress() { return Profile().trackProgress; }
// Passing the getter's own list is fine: the parameter is already a separate copy when the member
// is assigned.
void StaticData::SetFreeRideProgress(std::vector<int> value) {
    Profile().trackProgress = std::move(value);
    SaveLive();
}
std::vector<int>& StaticData::CareerProgress() { return Profile().trackFreeRideProgress; }
void StaticData::SetCareerProgress(std::vector<int> value) {
    Profile().trackFreeRideProgress = std::move(value);
    SaveLive();
}
std::vector<int>& StaticData::Trophies() { return Profile().trophies; }
void StaticData::SetTrophies(std::vector<int> value) {
    Profile().trophies = std::move(value);
    SaveLive();
}

// ---- preferences ----------------------------------------------------------------------------

namespace {
// The settings kept in the preference store: key and the value before the player changes it.
template <class T>
struct Pref {
    const char* key;
    T fallback;
};
// A fallback is passed along with each read and is not stored by these helpers, so changing one
// here changes the setting for players who have no stored value.
constexpr Pref<int> kQuality{"quality", 3}, kController{"controller", 3}, kScreenType{"screen_type", 0},
    kDifficulty{"difficulty", 1}, kOpponents{"opponents", 4}, kLap{"lap", 3};
constexpr Pref<float> kVolumeEngine{"VolumeEngine", 1}, kVolumeUI{"VolumeUI", 1},
    kVolumeAudience{"VolumeAudience", 1}, kVolumeEffect{"VolumeEffect", 1};

int Get(const Pref<int>& p) { return PlayerPrefs::GetInt(p.key, p.fallback); }
float Get(const Pref<float>& p) { return PlayerPrefs::GetFloat(p.key, p.fallback); }
void Set(const Pref<int>& p, int value) { PlayerPrefs::SetInt(p.key, value); }
void Set(const Pref<float>& p, float value) { PlayerPrefs::SetFloat(p.key, value); }
}  // namespace

int StaticData::Quality() { return Get(kQuality); }
// Only stores the level. It takes effect when something hands Quality() to the QualityManager, as
// SettingGameplayManager::SetQuality does.
void StaticData::SetQuality(int value) { Set(kQuality, value); }
// The override affects reads only, here and in Opponents and Lap. With lap overridden to 1,
// SetLap(5) stores 5 while Lap() still returns 1 until the override is cleared.
int StaticData::Controller() { return raceOverride.controller ? *raceOverride.controller : Get(kController); }
void StaticData::SetController(int value) { Set(kController, value); }
int StaticData::ScreenType() { return Get(kScreenType); }
void StaticData::SetScreenType(int value) { Set(kScreenType, value); }
int StaticData::Difficulty() { return Get(kDifficulty); }
void StaticData::SetDifficulty(int value) { Set(kDifficulty, value); }
int StaticData::Opponents() { return raceOverride.opponents ? *raceOverride.opponents : Get(kOpponents); }
void StaticData::SetOpponents(int value) { Set(kOpponents, value); }
int StaticData::Lap() { return raceOverride.lap ? *raceOverride.lap : Get(kLap); }
void StaticData::SetLap(int value) { Set(kLap, value); }
float StaticData::VolumeEngine() { return Get(kVolumeEngine); }
void StaticData::SetVolumeEngine(float value) { Set(kVolumeEngine, value); }
float StaticData::VolumeUI() { return Get(kVolumeUI); }
void StaticData::SetVolumeUI(float value) { Set(kVolumeUI, value); }
float StaticData::VolumeAudience() { return Get(kVolumeAudience); }
void StaticData::SetVolumeAudience(float value) { Set(kVolumeAudience, value); }
float StaticData::VolumeEffect() { return Get(kVolumeEffect); }
void StaticData::SetVolumeEffect(float value) { Set(kVolumeEffect, value); }

int StaticData::NearestEntry(int index, int count, const std::string& what) {
    // Must come before the clamp, whose upper bound would be -1 for an empty list.
    if (count <= 0) return 0;
    // With count 4, index 7 becomes 3 and index -2 becomes 0, and both are logged; index 2 passes
    // through silently.
    const int nearest = Mathf::Clamp(index, 0, count - 1);
    if (nearest != index) Logf("{} {} does not exist; using {}", what, index, nearest);
    return nearest;
}

// ---- frame rate -----------------------------------------------------------------------------

int StaticData::FrameRateFor(int fpsIndex) {
    // Falls back to the default instead of the nearest entry, unlike NearestEntry: index 4 gives
    // 60, not 90.
    if (fpsIndex < 0 || fpsIndex >= int(fpsList.size())) return fpsList[kDefaultFpsIndex];
    return fpsList[size_t(fpsIndex)];
}

// This overload drives the engine, while SetFps(int) only stores an index. A stored 3 sets a
// target of 90.
void StaticData::SetFps() {
    const int index = Fps();
    if (index < 0 || index >= int(fpsList.size()))
        Logf("frame rate index {} is outside the table; using {}", index, fpsList[kDefaultFpsIndex]);
    Time::SetTargetFrameRate(FrameRateFor(index));
    Log("target fps " + std::to_string(Time::targetFrameRate()));
}

// ---- event standings ------------------------------------------------------------------------

std::string StaticData::StandingsPath(int eventId) {
    return Files::DataPath("data_" + std::to_string(eventId) + ".json");
}

std::optional<RaceProgressContainer> StaticData::RaceProgress(int eventId) {
    return ReadRecord<RaceProgressContainer>(StandingsPath(eventId));
}

int StaticData::GetRankAndPoint(int& finalPoint, int eventId) {
    // Set before any return, so the caller reads 0 points whenever the rank is 0.
    finalPoint = 0;
    auto standings = RaceProgress(eventId);
    if (!standings) return 0;
    // The rank is the position in the stored list, so the list must already be in standing order.
    // The entry with id 0 counts as the player: found at index 2, it gives rank 3 and its
    // totalPoint.
    for (size_t i = 0; i < standings->datas.size(); ++i) {
        if (standings->datas[i].id == 0) {
            finalPoint = standings->datas[i].totalPoint;
            return int(i) + 1;
        }
    }
    return 0;
}

void StaticData::DeleteData(int eventId) {
    const std::string path = StandingsPath(eventId);
    // An event without a standings file is left alone.
    if (Files::Exists(path)) Files::Delete(path);
}
