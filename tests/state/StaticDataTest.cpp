/*
 * Exercises the shared state object: its profile file, its lifetime across scenes and its
 * preferences. The first call to StaticData::Instance() creates the object and loads
 * Inventory.json, so a test writes its file before that call or asks for a reload with
 * LoadInventory(). Profile setters change memory and then write the whole file, while edits made
 * directly to a list wait for the next save. Preferences such as quality and the volumes go to
 * PlayerPrefs instead. The fixture's new engine for each test is what lets the first access happen
 * again.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ads/AdManager.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "state/DataResources.h"
#include "state/StateTestFixture.h"
#include "state/StaticData.h"

namespace {
// Compared character by character with the saved file, so key order and the absence of spaces
// matter. The two track keys are crossed against the accessors: trackProgress holds the free-ride
// list and trackFreeRideProgress the career list.
const char* kDefaultProfileText =
    R"({"money":50,"fps":2,"star":10,"username":"Player","trackProgress":[0],)"
    R"("trackFreeRideProgress":[100,110,115,120,125,130],"trophies":[],"bikes":[],"clothes":[],)"
    R"("helmets":[],"glasses":[],"gloves":[],"boots":[]})";

// The ordered type keeps keys in file order. Malformed text throws, which fails the test that
// reads it.
nlohmann::ordered_json ParseFile(const std::string& text) { return nlohmann::ordered_json::parse(text); }
}  // namespace

using StaticDataProfile = StateTest;

TEST_F(StaticDataProfile, FirstStartWritesTheDefaultProfileInKeyOrder) {
    // The folder starts empty, so the file read below was written by the first access.
    ASSERT_FALSE(Exists("Inventory.json"));
    StaticData* data = StaticData::Instance();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(Read("Inventory.json"), kDefaultProfileText);
    EXPECT_EQ(StaticData::Money(), 50);
    EXPECT_EQ(StaticData::Stars(), 10);
    EXPECT_EQ(StaticData::Fps(), 2);
    EXPECT_EQ(StaticData::fpsList[size_t(StaticData::Fps())], 60);
    EXPECT_EQ(StaticData::Username(), "Player");
    EXPECT_EQ(StaticData::FreeRideProgress(), std::vector<int>{0});
    EXPECT_EQ(StaticData::CareerProgress(), (std::vector<int>{100, 110, 115, 120, 125, 130}));
    EXPECT_TRUE(StaticData::Trophies().empty());
}

// Default tracks that are absent are appended behind what the file holds, in default order, and
// extra ids stay where they are. Career {100, 125} gains 110, 115, 120 and 130; free ride {3}
// gains 0 at the end.
TEST_F(StaticDataProfile, LoadingRepairsTheOpenTrackListsInMemoryOnly) {
    struct Case {
        const char* file;
        std::vector<int> career;
        std::vector<int> freeRide;
    } cases[] = {
        {R"({"trackFreeRideProgress":[100,125]})", {100, 125, 110, 115, 120, 130}, {0}},
        {R"({"trackProgress":[3]})", {100, 110, 115, 120, 125, 130}, {3, 0}},
        {R"({"trackProgress":[],"trackFreeRideProgress":[]})", {100, 110, 115, 120, 125, 130}, {0}},
        {R"({"trackProgress":[0,5],"trackFreeRideProgress":[130,101,100,110,115,120,125]})",
         {130, 101, 100, 110, 115, 120, 125},
         {0, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Write("Inventory.json", c.file);
        StaticData* data = StaticData::Instance();
        // Instance() loads by itself in the first case alone, since later cases get the same
        // object back. A reload starts from the defaults: the second case has no career key and
        // gets the default order, not the order left by the first.
        data->LoadInventory();
        EXPECT_EQ(StaticData::CareerProgress(), c.career);
        EXPECT_EQ(StaticData::FreeRideProgress(), c.freeRide);
        EXPECT_EQ(Read("Inventory.json"), c.file) << "the repair is not saved by loading";
        // An explicit save is what carries the repaired lists to disk.
        data->SaveInventory();
        auto saved = ParseFile(Read("Inventory.json"));
        EXPECT_EQ(saved["trackFreeRideProgress"].get<std::vector<int>>(), c.career);
        EXPECT_EQ(saved["trackProgress"].get<std::vector<int>>(), c.freeRide);
    }
}

// A partial file is laid over a default profile key by key, so stars and frame rate keep their
// defaults of 10 and 2.
TEST_F(StaticDataProfile, KeysMissingFromTheFileKeepTheirDefaults) {
    Write("Inventory.json", R"({"money":7,"username":"Ana","bikes":[2]})");
    StaticData::Instance();
    EXPECT_EQ(StaticData::Money(), 7);
    EXPECT_EQ(StaticData::Username(), "Ana");
    EXPECT_EQ(StaticData::Stars(), 10);
    EXPECT_EQ(StaticData::Fps(), 2);
    EXPECT_EQ(StaticData::Instance()->itemContainer.bikes, std::vector<int>{2});
    EXPECT_TRUE(StaticData::Instance()->itemContainer.boots.empty());
}

// The fault stays with its own field: money falls back to 50, while the star value behind it in
// the file is still read.
TEST_F(StaticDataProfile, AFieldOfTheWrongTypeIsLoggedAndTheRestIsKept) {
    Write("Inventory.json", R"({"money":"lots","star":99,"trophies":null})");
    LogCapture log;
    StaticData::Instance();
    EXPECT_EQ(StaticData::Money(), 50);
    EXPECT_EQ(StaticData::Stars(), 99);
    EXPECT_TRUE(StaticData::Trophies().empty());
    // The log names the field that was refused.
    EXPECT_TRUE(log.Contains("money"));
}

TEST_F(StaticDataProfile, AnUnreadableProfileIsReplacedByTheDefaultAndKeptAside) {
    // The list mixes broken text with text that parses but is not an object, such as an array,
    // null or a bare number. Both kinds count as unreadable.
    const char* bad[] = {"this is not JSON", "", "{\"money\": 12", "[1, 2, 3]", "null", "42"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        // The profile is loaded when the state object is created, so each text needs a new world.
        // The old engine is destroyed first; assigning directly would build the new one while the
        // old was still alive.
        engine.reset();
        engine = std::make_unique<Engine>();
        Write("Inventory.json", text);
        LogCapture log;
        StaticData::Instance();
        EXPECT_FALSE(log.Lines().empty()) << "the failure is logged";
        EXPECT_EQ(Read("Inventory.json"), kDefaultProfileText);
        EXPECT_EQ(StaticData::Money(), 50);
        ASSERT_TRUE(Exists("Inventory.corrupt.json"));
        // The set-aside copy must match the text of this round, so a later failure replaces the
        // copy of an earlier one.
        EXPECT_EQ(Read("Inventory.corrupt.json"), text) << "the old text is not lost";
    }
}

TEST_F(StaticDataProfile, AProfileThatCannotBeReadOrWrittenLeavesTheGameOnDefaults) {
    // A directory under the profile's name makes both reading and writing fail, whatever the
    // user's file permissions are.
    std::filesystem::create_directories(dir / "Inventory.json");  // neither readable nor replaceable
    LogCapture log;
    StaticData* data = StaticData::Instance();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(StaticData::Money(), 50);
    EXPECT_FALSE(log.Lines().empty());
    StaticData::SetMoney(80);  // a failed save keeps the memory
    EXPECT_EQ(StaticData::Money(), 80);
}

TEST_F(StaticDataProfile, AssigningAPropertySavesTheWholeFileButAddingToAListDoesNot) {
    StaticData::Instance();
    // Trophies() hands out the live list, so this edit reaches memory but passes no setter and
    // causes no save.
    StaticData::Trophies().push_back(3);
    EXPECT_TRUE(ParseFile(Read("Inventory.json"))["trophies"].empty());
    // Setting the money also writes the trophy added above, because a save covers the complete
    // profile.
    StaticData::SetMoney(75);
    auto saved = ParseFile(Read("Inventory.json"));
    EXPECT_EQ(saved["money"], 75);
    EXPECT_EQ(saved["trophies"], nlohmann::ordered_json::array({3})) << "the whole profile is written";

    struct Assign {
        const char* key;
        std::function<void()> set;
        nlohmann::ordered_json expected;
    } assigns[] = {
        {"star", [] { StaticData::SetStars(33); }, 33},
        {"fps", [] { StaticData::SetFps(1); }, 1},
        {"username", [] { StaticData::SetUsername("Rider"); }, "Rider"},
        {"trackProgress",
         [] {
             StaticData::SetFreeRideProgress({0, 4});
         },
         {0, 4}},
        {"trackFreeRideProgress",
         [] {
             // The auto variable is a copy, so the live list stays as it was until the setter
             // replaces it.
             auto list = StaticData::CareerProgress();
             list.push_back(101);
             StaticData::SetCareerProgress(list);
         },
         {100, 110, 115, 120, 125, 130, 101}},
        {"trophies",
         [] {
             // The setter replaces the list: the 3 added earlier is gone and {1, 2} remains.
             StaticData::SetTrophies({1, 2});
         },
         {1, 2}},
    };
    for (const Assign& a : assigns) {
        SCOPED_TRACE(a.key);
        a.set();
        EXPECT_EQ(ParseFile(Read("Inventory.json"))[a.key], a.expected);
    }
}

TEST_F(StaticDataProfile, ResetDataPutsADefaultProfileInMemoryWithoutSaving) {
    StaticData::Instance();
    StaticData::SetMoney(900);
    // After this call memory and file disagree, 50 against 900, until something saves.
    StaticData::Instance()->ResetData();
    EXPECT_EQ(StaticData::Money(), 50);
    EXPECT_EQ(ParseFile(Read("Inventory.json"))["money"], 900);
    // Changing just the name now writes the default money over the 900 on disk.
    StaticData::SetUsername("New");
    auto saved = ParseFile(Read("Inventory.json"));
    EXPECT_EQ(saved["money"], 50);
    EXPECT_EQ(saved["username"], "New");
}

using StaticDataLifecycle = StateTest;

TEST_F(StaticDataLifecycle, FirstAccessBuildsTheStateObjectWithAdsAndCatalogue) {
    // Looks at the raw pointer, because calling Instance() would create the object whose absence
    // is being checked.
    ASSERT_EQ(StaticData::instance.get(), nullptr);
    StaticData* data = StaticData::Instance();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(StaticData::Instance(), data);
    GameObject* go = data->gameObject();
    EXPECT_EQ(go->name, "StaticData");
    EXPECT_NE(go->GetComponent<AdManager>(), nullptr);
    EXPECT_TRUE(go->dontDestroyOnLoad());
    EXPECT_EQ(Screen::sleepTimeout, SleepTimeout::NeverSleep);
    DataResources* catalogue = go->GetComponentInChildren<DataResources>();
    ASSERT_NE(catalogue, nullptr);
    EXPECT_NE(catalogue->gameObject(), go) << "the catalogue is a child object";
    EXPECT_EQ(DataResources::Instance(), catalogue);
    EXPECT_EQ(catalogue->transform()->position(), Vector3(0, 0, 0));
    EXPECT_FALSE(catalogue->freeRideTracks.empty());

    SceneManager::ResetRegistry();
    // Loading a scene clears the old one, and the state object lives through it because it is
    // marked to be kept. Its catalogue is a child and is kept with it.
    ASSERT_TRUE(SceneManager::LoadSceneNow("Empty"));
    EXPECT_EQ(StaticData::Instance(), data) << "it survives scene loads";
    EXPECT_EQ(DataResources::Instance(), catalogue);
}

TEST_F(StaticDataLifecycle, ASecondCopyDestroysItsOwnObjectAndLeavesTheFirstUntouched) {
    StaticData* first = StaticData::Instance();
    first->itemContainer.money = 999;  // in memory only: a reload by the copy would lose it
    const std::string fileBefore = Read("Inventory.json");

    GameObject* later = GameObject::Create("LaterScene");
    // The copy notices the first object as soon as it is added, so the object is already marked
    // for destruction before a frame has run.
    StaticData* copy = later->AddComponent<StaticData>();
    later->AddComponent<DataResources>();
    EXPECT_TRUE(later->IsDestroying());
    (void)copy;
    // Destruction is completed by running a frame; until then the object is marked but still
    // there.
    engine->Frame(1 / 60.f);

    EXPECT_EQ(GameObject::Find("LaterScene"), nullptr);
    EXPECT_EQ(StaticData::Instance(), first);
    EXPECT_EQ(StaticData::Money(), 999);
    EXPECT_EQ(Read("Inventory.json"), fileBefore);
    // The catalogue component added to the copy's object went with it, and a catalogue can still
    // be reached.
    EXPECT_NE(DataResources::Instance(), nullptr);
}

TEST_F(StaticDataLifecycle, ASecondCopyOnTheSameObjectRemovesOnlyItself) {
    StaticData* first = StaticData::Instance();
    // Here the duplicate shares its object with the original. Destroying the whole object would
    // take the original along, so just the component goes.
    first->gameObject()->AddComponent<StaticData>();
    engine->Frame(1 / 60.f);
    EXPECT_EQ(StaticData::Instance(), first);
    EXPECT_EQ(first->gameObject()->GetComponents<StaticData>().size(), 1u);
}

TEST_F(StaticDataLifecycle, TheFirstSceneLoadsTheProfileAndTheCatalogue) {
    Write("Inventory.json", R"({"money":321})");
    SceneManager::ResetRegistry();
    ASSERT_EQ(SceneManager::SceneNameAt(0), "Start");
    ASSERT_TRUE(SceneManager::LoadSceneNow("Start"));
    // The raw pointer shows that the scene itself brought the object; Instance() would have made
    // one if the scene had not.
    StaticData* placed = StaticData::instance.get();
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(StaticData::Money(), 321);
    EXPECT_EQ(placed->eventId, 0);
    ASSERT_NE(DataResources::instance.get(), nullptr);
    engine->Frame(1 / 60.f);

    // Coming back to the first scene brings duplicates that remove themselves.
    ASSERT_TRUE(SceneManager::LoadSceneNow("Start"));
    // One frame lets the duplicates finish their removal before the counts are taken.
    engine->Frame(1 / 60.f);
    EXPECT_EQ(StaticData::Instance(), placed);
    EXPECT_EQ(FindObjectsOfType<StaticData>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<DataResources>().size(), 1u);
}

TEST_F(StaticDataLifecycle, TheCatalogueIsBroughtUpWhenAPlacedStateObjectLacksIt) {
    GameObject::Create("State")->AddComponent<StaticData>();
    ASSERT_EQ(DataResources::instance.get(), nullptr);
    // Asking for the catalogue creates it and hangs it under the existing state object, so it
    // shares that object's lifetime.
    DataResources* catalogue = DataResources::Instance();
    ASSERT_NE(catalogue, nullptr);
    EXPECT_EQ(catalogue->transform()->parent(), StaticData::Instance()->transform());
}

// Uses plain TEST because the fixture would create an engine. Without one, Instance() gives null
// and creates nothing, yet the static getter still answers with the default money.
TEST(StaticDataNoWorld, InstanceIsNullWithoutAWorldAndPropertiesStillRead) {
    ASSERT_EQ(Engine::Current(), nullptr);
    EXPECT_EQ(StaticData::Instance(), nullptr);
    EXPECT_EQ(StaticData::Money(), 50);
}

using StaticDataPreferences = StateTest;

TEST_F(StaticDataPreferences, EmptyStoreReadsTheDefaultsAndAssignmentsWriteTheKeys) {
    struct IntPref {
        const char* key;
        int (*get)();
        void (*set)(int);
        int def;
    } ints[] = {
        {"quality", StaticData::Quality, StaticData::SetQuality, 3},
        {"controller", StaticData::Controller, StaticData::SetController, 3},
        {"screen_type", StaticData::ScreenType, StaticData::SetScreenType, 0},
        {"difficulty", StaticData::Difficulty, StaticData::SetDifficulty, 1},
        {"opponents", StaticData::Opponents, StaticData::SetOpponents, 4},
        {"lap", StaticData::Lap, StaticData::SetLap, 3},
    };
    for (const IntPref& p : ints) {
        SCOPED_TRACE(p.key);
        EXPECT_EQ(p.get(), p.def);
        // The default plus 5 goes past what the settings screen offers, quality 8 for example. The
        // setters store it unchanged; bringing values into range is left to the screen.
        p.set(p.def + 5);
        // The fallback of -100 matches no expected value, so a key that was not written shows up
        // as a failure.
        EXPECT_EQ(PlayerPrefs::GetInt(p.key, -100), p.def + 5);
        EXPECT_EQ(p.get(), p.def + 5);
    }
    struct FloatPref {
        const char* key;
        float (*get)();
        void (*set)(float);
    } floats[] = {
        {"VolumeEngine", StaticData::VolumeEngine, StaticData::SetVolumeEngine},
        {"VolumeUI", StaticData::VolumeUI, StaticData::SetVolumeUI},
        {"VolumeAudience", StaticData::VolumeAudience, StaticData::SetVolumeAudience},
        {"VolumeEffect", StaticData::VolumeEffect, StaticData::SetVolumeEffect},
    };
    for (const FloatPref& p : floats) {
        SCOPED_TRACE(p.key);
        // Exact comparison is fine here, as 1 and 0.25 have exact binary forms.
        EXPECT_EQ(p.get(), 1.0f);
        p.set(0.25f);
        EXPECT_EQ(PlayerPrefs::GetFloat(p.key, -1), 0.25f);
        EXPECT_EQ(p.get(), 0.25f);
    }
}

// Indices 0 to 3 select 30, 45, 60 and 90. Anything below or above falls back to 60 for the
// running rate, without correcting the stored index.
TEST_F(StaticDataPreferences, SetFpsAppliesTheStoredIndexAndRunsAtSixtyForABadOne) {
    struct Case {
        int index;
        int expected;
    } cases[] = {{0, 30}, {1, 45}, {2, 60}, {3, 90}, {4, 60}, {-1, 60}, {99, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        Write("Inventory.json", R"({"fps":)" + std::to_string(c.index) + "}");
        // Reloads explicitly, because the state object from the previous case is still alive.
        StaticData::Instance()->LoadInventory();
        LogCapture log;
        // Without an argument this applies the index already in the profile; the overload with an
        // argument stores a new one.
        StaticData::SetFps();
        EXPECT_EQ(Time::targetFrameRate(), c.expected);
        EXPECT_TRUE(log.Contains("target fps " + std::to_string(c.expected)));
        EXPECT_EQ(StaticData::Fps(), c.index) << "the stored index is kept";
    }
}

TEST_F(StaticDataPreferences, BoostLevelIsAPlainSharedValue) {
    StaticData::dValue = 0.5f;
    EXPECT_EQ(StaticData::dValue, 0.5f);
    // A static value outlives the world, so it goes back to 0 for later tests.
    StaticData::dValue = 0;
}
