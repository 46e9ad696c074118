// Whole races on the real track scenes, headless, as `motocross --headless --race SCENE` runs them.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>

#include "bike/MotocrossController.h"
#include "helpers/TestWorld.h"
#include "platform/Files.h"
#include "platform/PlayerPrefs.h"
#include "platform/Resources.h"
#include "race/HeadlessRace.h"
#include "race/MotocrossRaceManager.h"
#include "race/MotocrossUserInfo.h"

namespace {
// Runs each test against a data directory of its own, so the stored preferences start empty and
// the races' results go nowhere else.
class HeadlessRaceTest : public ::testing::Test {
protected:
    HeadlessRaceTest() {
        // The directory is set first, because Reload reads the preferences from it.
        Files::SetDataDir(data.path());
        PlayerPrefs::Reload();
    }
    // The body runs before the members are destroyed, so the temporary directory still exists
    // during Reload.
    ~HeadlessRaceTest() override {
        PlayerPrefs::Reload();
        Resources::Clear();
    }
    static HeadlessRaceOptions Race(const std::string& scene, uint32_t seed, int laps = 3) {
        HeadlessRaceOptions o;
        o.scene = scene;
        o.laps = laps;
        o.riders = 8;
        o.seed = seed;
        return o;
    }
    // Cuts the rider column out of a printed table: 22 characters from column 6 of each row after
    // the heading. It has to change with the layout of FormatRaceTable, and substr throws on a row
    // shorter than 6 characters.
    static std::vector<std::string> TableRiders(const std::string& table) {
        std::vector<std::string> names;
        std::istringstream lines(table);
        std::string line;
        std::getline(lines, line);  // heading
        while (std::getline(lines, line)) names.push_back(line.substr(6, 22));
        return names;
    }
    TempDir data;
};

struct TrackCase {
    const char* scene;
    uint32_t seed;
};

class HeadlessTrackRace : public HeadlessRaceTest, public ::testing::WithParamInterface<TrackCase> {};

// Reads the result back from the preferences rather than trusting the returned one alone, then
// checks it against the printed table. riders and allUserInfo are parallel: entry i of both is the
// rider in place i + 1.
TEST_P(HeadlessTrackRace, EightRidersRaceThreeLapsToAStoredFinalOrder) {
    const HeadlessRaceResult r = RunHeadlessRace(Race(GetParam().scene, GetParam().seed));
    ASSERT_TRUE(r.finished) << r.error;
    RiderPositions stored;
    ASSERT_TRUE(FromJsonText(PlayerPrefs::GetString("riderids"), stored));
    ASSERT_EQ(stored.riders.size(), 8u);
    ASSERT_EQ(stored.allUserInfo.size(), 8u);
    EXPECT_EQ(stored.riders, r.positions.riders);
    std::vector<int> sorted = stored.riders;
    std::sort(sorted.begin(), sorted.end());
    // After sorting, a rider listed twice would stand next to himself.
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());  // every rider once
    // Id 0 is the player.
    EXPECT_EQ(std::count(sorted.begin(), sorted.end(), 0), 1);

    // The printed table lists the stored order, finishers first, in time order within each group.
    const std::vector<std::string> table = TableRiders(FormatRaceTable(stored));
    ASSERT_EQ(table.size(), 8u);
    // Set at the first rider who did not finish; any finisher after that breaks the order.
    bool projectedSeen = false;
    for (size_t i = 0; i < 8; ++i) {
        const RiderDetail& d = stored.allUserInfo[i];
        EXPECT_EQ(d.riderId, stored.riders[i]);
        EXPECT_NE(table[i].find(fmt::format("({})", d.riderId)), std::string::npos) << table[i];
        if (!d.isFinish) projectedSeen = true;
        EXPECT_FALSE(projectedSeen && d.isFinish) << "a finisher listed after a projected rider";
        // Times are compared only between neighbours of the same group, since a projected time may
        // be lower than a finisher's.
        if (i > 0 && stored.allUserInfo[i - 1].isFinish == d.isFinish) {
            EXPECT_LE(stored.allUserInfo[i - 1].totalTimes, d.totalTimes);
        }
    }
    const auto player = std::find(stored.riders.begin(), stored.riders.end(), 0) - stored.riders.begin();
    EXPECT_TRUE(stored.allUserInfo[size_t(player)].isFinish);
    EXPECT_NE(stored.allUserInfo[size_t(player)].bestTimes, "--:--:---");
    EXPECT_GT(r.simulatedSeconds, 60);  // three laps of a real track take minutes of game time
    // A rider can at most be down once at the end; everyone else who fell came back.
    EXPECT_GE(r.restarts, r.crashes - 8);
    // Written to the test report, so the numbers can be followed even when the test passes.
    RecordProperty("crashes", r.crashes);
    RecordProperty("restarts", r.restarts);
}

// Here the player's bike is steered through the keys. Being put back on the track up to twice is
// accepted; more means that the keys cannot hold the route.
TEST_P(HeadlessTrackRace, APersonOnTheArrowKeysFinishesThreeLaps) {
    HeadlessRaceOptions o = Race(GetParam().scene, GetParam().seed);
    o.autopilot = Autopilot::Keys;
    const HeadlessRaceResult r = RunHeadlessRace(o);
    ASSERT_TRUE(r.finished) << r.error;
    const auto player = std::find(r.positions.riders.begin(), r.positions.riders.end(), 0);
    ASSERT_NE(player, r.positions.riders.end());
    EXPECT_TRUE(r.positions.allUserInfo[size_t(player - r.positions.riders.begin())].isFinish);
    EXPECT_LE(r.playerTrackRespawns, 2) << "put back on the route too often";
    RecordProperty("playerTrackRespawns", r.playerTrackRespawns);
}

// Tests are named after their scene, and such names must be unique, so a second seed for the same
// scene would need a different naming function.
INSTANTIATE_TEST_SUITE_P(TrackScenes, HeadlessTrackRace,
                         ::testing::Values(TrackCase{"TrackValley", 11}, TrackCase{"TrackDesert", 11},
                                           TrackCase{"TrackForest", 11}, TrackCase{"TrackStadium", 11}),
                         [](const auto& info) { return std::string(info.param.scene); });

// Both races run in one process, so state left behind by the first would also show as a
// difference. The texts are compared, which covers order and times together.
TEST_F(HeadlessRaceTest, TheSameSeedAndOptionsGiveTheSameTable) {
    const HeadlessRaceResult a = RunHeadlessRace(Race("TrackStadium", 5, 1));
    const HeadlessRaceResult b = RunHeadlessRace(Race("TrackStadium", 5, 1));
    ASSERT_TRUE(a.finished && b.finished) << a.error << b.error;
    EXPECT_EQ(FormatRaceTable(a.positions), FormatRaceTable(b.positions));
    EXPECT_EQ(a.storedText, b.storedText);
    EXPECT_EQ(a.crashes, b.crashes);
}

TEST_F(HeadlessRaceTest, RidersKnockedOffMidRaceRestartAndTheRaceStillFinishes) {
    // Falls are rare on the tuned tracks and depend on the build's floating point, so this race
    // knocks two riders off the way a track trigger does.
    HeadlessRaceOptions o = Race("TrackStadium", 1);
    bool playerDown = false, computerDown = false;
    o.everyFrame = [&](MotocrossRaceManager& m, double t) {
        // Knocks a rider off once, in the first frame at or after the given time in which his
        // record exists and his bike has started. done is set only when that happens, so a rider
        // who is not ready is tried again in the next frame.
        auto knock = [&](int id, double at, bool& done) {
            MotocrossUserInfo* r = m.RecordOf(id);
            if (done || t < at || !r) return;
            if (auto* bike = r->GetComponent<MotocrossController>(); bike && bike->isStarted) {
                bike->SetupBody(true);
                done = true;
            }
        };
        // Rider 3 goes down at 40 s and the player at 70 s, so a computer rider and the player
        // both have to recover.
        knock(3, 40, computerDown);
        knock(0, 70, playerDown);
    };
    const HeadlessRaceResult r = RunHeadlessRace(o);
    ASSERT_TRUE(r.finished) << r.error;
    EXPECT_TRUE(playerDown && computerDown);
    // At least two, because others may fall by themselves.
    EXPECT_GE(r.crashes, 2);
    EXPECT_GE(r.restarts, 2);
    EXPECT_TRUE(r.crashedRiders.count(0) && r.crashedRiders.count(3));
    const auto player = std::find(r.positions.riders.begin(), r.positions.riders.end(), 0);
    ASSERT_NE(player, r.positions.riders.end());
    const RiderDetail& d = r.positions.allUserInfo[size_t(player - r.positions.riders.begin())];
    EXPECT_TRUE(d.isFinish);  // the restarted player rode on to the finish
    EXPECT_NE(d.bestTimes, "--:--:---");
}

TEST_F(HeadlessRaceTest, AnUnknownSceneFailsWithAClearMessage) {
    const HeadlessRaceResult r = RunHeadlessRace(Race("NoSuchTrack", 1));
    EXPECT_FALSE(r.finished);
    EXPECT_EQ(r.error, "no track scene named NoSuchTrack");
}

TEST_F(HeadlessRaceTest, ARaceThatCannotFinishInTheTimeLimitFailsWithTheStandings) {
    HeadlessRaceOptions o = Race("TrackValley", 1);
    // Far too short for three laps, so the player is still on lap 1 when time runs out.
    o.timeLimit = 20;
    const HeadlessRaceResult r = RunHeadlessRace(o);
    EXPECT_FALSE(r.finished);
    EXPECT_NE(r.error.find("did not finish within 20 s of game time"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("Player (0): lap 1"), std::string::npos) << r.error;
    // A race that was cut off must not leave a final order behind.
    EXPECT_FALSE(PlayerPrefs::HasKey("riderids"));
}
}  // namespace

TEST_F(HeadlessRaceTest, ARaceLeavesEverySettingOfThePlayerAsItWas) {
    // The player's own settings, including a scheme that would make a windowed race different.
    PlayerPrefs::SetInt("controller", 2);
    PlayerPrefs::SetInt("lap", 5);
    PlayerPrefs::SetInt("opponents", 3);
    PlayerPrefs::SetInt("quality", 1);
    PlayerPrefs::SetInt("screen_type", 1);
    PlayerPrefs::SetFloat("VolumeUI", 0.25f);
    PlayerPrefs::SetFloat("VolumeEffect", 0.5f);
    PlayerPrefs::Save();
    // Every settings key, stored or not (a race must not add one either).
    auto storedSettings = [] {
        // Saves first, so that values changed only in memory also reach the file that is compared.
        PlayerPrefs::Save();
        const Json all = Json::parse(Files::ReadAllText(PlayerPrefs::FilePath()));
        Json settings = Json::object();
        // A missing key is recorded as null. difficulty, VolumeEngine and VolumeAudience are not
        // set above, so a race that stored one of them would turn its null into a value.
        for (const char* key : {"controller", "lap", "opponents", "difficulty", "quality", "screen_type",
                                "VolumeEngine", "VolumeUI", "VolumeAudience", "VolumeEffect"})
            settings[key] = all.contains(key) ? all[key] : Json();
        return settings;
    };
    const Json before = storedSettings();
    // The second race starts from the store the first one left, so a change made by either pilot's
    // race is caught.
    for (Autopilot pilot : {Autopilot::Ai, Autopilot::Keys}) {
        HeadlessRaceOptions o = Race("TrackValley", 5, 1);
        o.riders = 4;
        o.autopilot = pilot;
        const HeadlessRaceResult r = RunHeadlessRace(o);
        ASSERT_TRUE(r.finished) << r.error;
        EXPECT_EQ(r.positions.riders.size(), 4u);  // the race's own riders, not the stored 3
        EXPECT_EQ(storedSettings(), before);
        EXPECT_TRUE(PlayerPrefs::HasKey(RiderPositions::kPrefKey));
    }
}

TEST_F(HeadlessRaceTest, ARaceLeavesThePlayersWholeStoreAsItWasButForItsFinalOrder) {
    // A player who has never raced Valley: its first-race hint is still to come.
    PlayerPrefs::SetInt("controller", 1);
    PlayerPrefs::SetString("dontshow", "0");
    PlayerPrefs::SetFloat("VolumeEngine", 0.5f);
    PlayerPrefs::Save();
    const std::string before = Files::ReadAllText(PlayerPrefs::FilePath());
    HeadlessRaceOptions o = Race("TrackValley", 5, 1);
    o.riders = 4;
    bool hintSeen = false, fileTouched = false;
    // Checked in each frame, because a write that was undone before the end would not show
    // afterwards. The flags only ever turn on.
    o.everyFrame = [&](MotocrossRaceManager&, double) {
        hintSeen = hintSeen || PlayerPrefs::HasKey("GuideFirstRace");
        fileTouched = fileTouched || Files::ReadAllText(PlayerPrefs::FilePath()) != before;
    };
    const HeadlessRaceResult r = RunHeadlessRace(o);
    ASSERT_TRUE(r.finished) << r.error;
    // Makes the check meaningful: the race did set a preference, and it was visible in memory
    // while the file stayed the same.
    EXPECT_TRUE(hintSeen) << "the race showed its hint";
    EXPECT_FALSE(fileTouched) << "nothing reached the file while the race ran";
    Json stored = Json::parse(Files::ReadAllText(PlayerPrefs::FilePath()));
    EXPECT_TRUE(stored.contains(RiderPositions::kPrefKey));
    // The final order and the lap chart are the additions allowed. Erasing a key that is absent
    // does nothing, so the chart need not be there.
    stored.erase(RiderPositions::kPrefKey);
    stored.erase(RaceLapChart::kPrefKey);
    // Compared as parsed JSON, so only keys and values count, not the layout of the text.
    EXPECT_EQ(stored, Json::parse(before));
    // The hint's key is gone from memory too, so the player will still see it in his own first
    // race, and the store writes to its file again.
    EXPECT_FALSE(PlayerPrefs::HasKey("GuideFirstRace"));
    EXPECT_FALSE(PlayerPrefs::memoryOnly());
}
