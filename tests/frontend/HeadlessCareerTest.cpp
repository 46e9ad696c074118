// The headless career: races on one data folder, each paid by the rules and each leaving a
// profile that parses.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <regex>

#include "ads/ScriptedAds.h"
#include "bike/MotocrossController.h"
#include "frontend/HeadlessCareer.h"
#include "helpers/GameBinary.h"
#include "helpers/TestWorld.h"
#include "platform/Files.h"
#include "platform/PlayerPrefs.h"
#include "race/MotocrossRaceManager.h"
#include "race/MotocrossUserInfo.h"
#include "race/RaceRewards.h"
#include "state/ModelContainer.h"
#include "state/StateTestFixture.h"
#include "state/StaticData.h"

namespace {
// A folder without a profile gives a default ModelContainer, which is what the first race of a
// series starts from. A file that is there but does not parse fails the calling test.
ModelContainer ProfileIn(const TempDir& dir) {
    ModelContainer m;
    const auto path = std::filesystem::path(dir.path()) / "Inventory.json";
    if (std::filesystem::exists(path)) {
        EXPECT_TRUE(FromJsonText(Files::ReadAllText(path.string()), m));
    }
    return m;
}

// Matches table rows of the form place, name, id in brackets, and counts them into riders. Id 0 is
// the player, so a row like "2 Ann (0)" gives 2. With no such row the result stays 0, which the
// caller has to reject.
int PlayerPlace(const std::string& out, int& riders) {
    std::smatch m;
    std::regex row(R"((\d+)\s+(\S+) \((\d+)\))");
    int place = 0;
    riders = 0;
    for (auto it = std::sregex_iterator(out.begin(), out.end(), row); it != std::sregex_iterator(); ++it) {
        ++riders;
        if ((*it)[3] == "0") place = std::stoi((*it)[1]);
    }
    return place;
}

TEST(HeadlessCareer, EveryRaceOfASeriesIsPaidByTheRulesIntoAProfileThatParses) {
    TempDir dir;
    for (int race = 1; race <= 3; ++race) {
        SCOPED_TRACE(race);
        // Read before the run, because the run changes the profile and the pay depends on the
        // stars held at the start.
        const ModelContainer before = ProfileIn(dir);
        int rc = -1;
        const std::string out =
            RunGame("--headless --career --seed " + std::to_string(race), dir.path(), rc, "2>/dev/null");
        ASSERT_EQ(rc, 0) << out;
        int riders = 0;
        const int place = PlayerPlace(out, riders);
        ASSERT_GT(place, 0) << out;
        std::smatch m;
        ASSERT_TRUE(std::regex_search(out, m, std::regex(R"(earned \+(\d+) money, \+(\d+) stars)"))) << out;
        const int money = std::stoi(m[1]), stars = std::stoi(m[2]);
        // Counted from the back: of six riders the winner gets 6 and the last one gets 1.
        const int fromBack = riders - place + 1;
        const int low = RaceRewards::MoneyBeforeCap(before.star, RaceRewards::kMoneyFactorMin, fromBack);
        const int high = RaceRewards::MoneyBeforeCap(before.star, RaceRewards::kMoneyFactorMax, fromBack);
        // The pay may fall anywhere between the two money factors, up to a cap. With low 300 and
        // high 500, 300 to 450 passes; with low 600, only 425 to 450 does.
        EXPECT_GE(money, std::min(low, 425)) << out;
        EXPECT_LE(money, std::min(high, 450)) << out;
        EXPECT_GE(stars, 13);
        EXPECT_LE(stars, 29);
        const ModelContainer after = ProfileIn(dir);
        EXPECT_EQ(after.money, before.money + money);
        EXPECT_EQ(after.star, before.star + stars);
    }
    // The race settings of these runs never reach the player's preference file.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dir.path()) / "prefs.json"));
}

/// Computer riders held to a crawl, so the player wins.
void SlowComputers(MotocrossRaceManager& race, double) {
    // Id 0 is the player and is left alone; empty entries and riders without a controller are
    // passed over.
    for (const auto& r : race.allUserInfo)
        if (r && r->riderId != 0)
            if (auto* bike = r->GetComponent<MotocrossController>()) bike->maxSpeed = 10;
}

TEST(HeadlessCareer, AWinOpensTheNextTrackWhichTheNextRunRaces) {
    TempDir dir;
    Files::SetDataDir(dir.path());
    PlayerPrefs::Reload();
    PlayerPrefs::SetMemoryOnly(true);
    const HeadlessCareerResult won = RunHeadlessCareer(5, 60, SlowComputers);
    ASSERT_TRUE(won.ok) << won.error;
    EXPECT_EQ(won.careerIndex, 0);
    // The unlock checks below hold only for a win, so any other result stops the test here and
    // prints the table.
    ASSERT_EQ(won.race.positions.riders.front(), 0) << FormatRaceTable(won.race.positions);
    EXPECT_TRUE(won.reward.unlockedNewTrack);
    EXPECT_EQ(won.reward.openedCareerId, 101);
    EXPECT_NE(won.report.find("opened career track Hay Bale Bends (id 101)"), std::string::npos)
        << won.report;
    const ModelContainer profile = ProfileIn(dir);
    EXPECT_NE(std::find(profile.trackFreeRideProgress.begin(), profile.trackFreeRideProgress.end(), 101),
              profile.trackFreeRideProgress.end());

    // The computers ride at their own speed this time: only the choice of track matters, and
    // position 1 follows from the win above.
    const HeadlessCareerResult next = RunHeadlessCareer(6);
    ASSERT_TRUE(next.ok) << next.error;
    EXPECT_EQ(next.careerIndex, 1);
    PlayerPrefs::SetMemoryOnly(false);
    PlayerPrefs::Reload();
    Files::SetDataDir("");
}
using NextCareerTrack = StateTest;

TEST_F(NextCareerTrack, IsTheFirstOpenTrackNotYetBeatenAndNotWaitingForItsAd) {
    StaticData* state = StaticData::Instance();
    EXPECT_EQ(NextCareerRace(), 0);  // a new profile starts on the first track
    // The list holds track ids, while the result is a position in the career: 100 is position 0
    // and 102 is position 2.
    state->itemContainer.trackFreeRideProgress = {100, 101, 102, 110};
    EXPECT_EQ(NextCareerRace(), 2);  // 100 and 101 are beaten: their next tracks are open
    state->itemContainer.trackFreeRideProgress.push_back(103);
    EXPECT_EQ(NextCareerRace(), 3);  // a run without ads: 103 waits for no ad
    {
        scripted::ScriptedAds ads;
        EXPECT_EQ(NextCareerRace(), 5);  // with ads, 103 needs its rewarded ad first: the desert comes next
        // A preference stored under the track's own id lifts the wait for its ad, so the choice
        // goes back from 5 to 3.
        PlayerPrefs::SetString("103", "103");
        EXPECT_EQ(NextCareerRace(), 3);
    }
}
}  // namespace
