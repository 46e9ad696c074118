/*
 * Checks how a race result turns into money, stars, opened tracks and a trophy. The first tests
 * call the small money and row functions with fixed numbers. The RewardTest cases build a
 * catalogue and a profile in memory, let Work turn a RaceOutcome into a Reward and let Apply write
 * that Reward into a profile, mostly a copy. Work draws random numbers, so tests seed the
 * generator first wherever the amounts matter, and those that check a range go through many seeds.
 */
#include "race/RaceRewards.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Random.h"
#include "race/FinishDataTab.h"
#include "state/DataResources.h"
#include "state/StateTestFixture.h"

namespace {
using namespace RaceRewards;

// The player has id 0, and the result is the order's size minus the player's index: first of four
// gives 4 - 0 = 4, last gives 1. A better place is thus a higher number. An order without the
// player, or an empty one, gives 0.
TEST(RaceMoney, PlayerPlaceCountsTheRidersFromThePlayerBack) {
    const struct {
        std::vector<int> order;
        int expected;
    } cases[] = {{{0, 1, 2, 3}, 4}, {{1, 0, 2, 3}, 3}, {{1, 2, 3, 0}, 1}, {{1, 2, 3}, 0}, {{}, 0}};
    for (const auto& c : cases) EXPECT_EQ(RidersFromPlayerBack(c.order), c.expected);
}

// The money is stars * factor * riders / 50, rounded up: 10 * 7 * 4 / 50 = 5.6 pays 6. The riders
// are the count from the player back, so a win multiplies by the whole field. Where the result is
// already whole, as in 50 * 7 * 2 / 50 = 14, a tiny float error must not lift it to 15.
TEST(RaceMoney, FormulaAtTheEndsOfTheRandomFactor) {
    const struct {
        int stars;
        float factor;
        int riders;
        int expected;
    } cases[] = {
        {10, 7, 4, 6},        // win among 4 with 10 stars: ceil(5.6)
        {10, 14, 4, 12},      // ceil(11.2)
        {1000, 7, 1, 140},    // last of 4 with 1000 stars
        {1000, 14, 1, 280},
        {50, 7, 2, 14},       // whole numbers stay whole
        {0, 14, 8, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MoneyBeforeCap(c.stars, c.factor, c.riders), c.expected) << c.stars << " " << c.factor;
}

// 450 itself is still paid in full. Anything above becomes 450 minus the second argument, whatever
// its size: 451 with 3 pays 447, and 5000 with 25 pays 425. A little over the cap therefore pays
// less than the cap.
TEST(RaceMoney, OnlyMoneyAboveTheCapIsCut) {
    EXPECT_EQ(CapMoney(450, 3), 450);
    EXPECT_EQ(CapMoney(451, 3), 447);
    EXPECT_EQ(CapMoney(5000, 25), 425);
}

TEST(ResultRows, BackgroundsAlternateAndThePlayerRowStandsOut) {
    // Five rows with the player third: odd, even, player, even, odd.
    const int expected[] = {FinishDataTab::kOddRow, FinishDataTab::kEvenRow, FinishDataTab::kPlayerRow,
                            FinishDataTab::kEvenRow, FinishDataTab::kOddRow};
    // Rows count from 1 and the array from 0. Row 3 would be odd, but the player's background goes
    // before the alternation, which carries on unbroken at row 4.
    for (int no = 1; no <= 5; ++no) EXPECT_EQ(FinishDataTab::BackgroundFor(no, no == 3), expected[no - 1]) << no;
}

/// A small catalogue of our own: three career tracks in a row (the last one wins a trophy) and
/// three free-ride tracks with star minimums 0, 30 and 35.
class RewardTest : public StateTest {
protected:
    void SetUp() override {
        StateTest::SetUp();
        data = GameObject::Create("Catalogue")->AddComponent<DataResources>();
        // The names run crosswise: freeRideTracks holds the career tracks and freeTracks the
        // free-ride ones. In the same way trackFreeRideProgress lists open career ids and
        // trackProgress open free-ride ids. The chain runs 100, 101, 102 and ends with a nextId of
        // -1; a trophyIndex of -1 means no trophy.
        data->freeRideTracks = {Career(100, 101, 1, -1), Career(101, 102, 2, -1), Career(102, -1, 3, 0)};
        data->freeTracks = {Free(0, 0), Free(1, 30), Free(2, 35)};
        data->trophies = {TrophyModel{0, "Valley", "Win the valley", "", false}};
        profile.trackFreeRideProgress = {100};
        profile.trackProgress = {0};
    }
    static TrackModel Career(int id, int nextId, int nextIndex, int trophyIndex) {
        TrackModel t;
        t.id = id;
        t.nextId = nextId;
        t.nextIndex = nextIndex;
        t.trophyIndex = trophyIndex;
        return t;
    }
    static TrackModel Free(int id, int star) {
        TrackModel t;
        t.id = id;
        t.star = star;
        return t;
    }
    // Runs Work for a career race on the catalogue track at this index, in event 0. RaceOutcome
    // takes the order by pointer, so it is moved into a member that outlives the call.
    Reward Career(int index, std::vector<int> order) {
        order_ = std::move(order);
        const TrackModel& t = data->freeRideTracks[size_t(index)];
        return Work(profile, *data, RaceOutcome{&order_, &t, false, t.nextId, 0});
    }

    DataResources* data = nullptr;
    ModelContainer profile;
    std::vector<int> order_;
};

TEST_F(RewardTest, AWinAmongFourWithTenStarsPaysSixToTwelveAndThirteenToTwentyNineStars) {
    profile.star = 10;
    int lowMoney = 1000, highMoney = 0, lowStar = 1000, highStar = 0;
    // 400 seeds are enough to meet both ends of the random ranges. With 10 stars and four riders,
    // factor 7 gives 5.6, paid as 6, and factor 14 gives 11.2, paid as 12.
    for (uint32_t seed = 1; seed <= 400; ++seed) {
        Random::InitState(seed);
        const Reward r = Career(0, {0, 1, 2, 3});
        lowMoney = std::min(lowMoney, r.money), highMoney = std::max(highMoney, r.money);
        lowStar = std::min(lowStar, r.star), highStar = std::max(highStar, r.star);
    }
    EXPECT_EQ(lowMoney, 6);
    EXPECT_EQ(highMoney, 12);
    EXPECT_EQ(lowStar, 13);
    EXPECT_EQ(highStar, 29);
}

TEST_F(RewardTest, LastOfFourWithAThousandStarsPaysOneFortyToTwoEighty) {
    profile.star = 1000;
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        Random::InitState(seed);
        // The player comes last, so the riders count 1: 1000 * 7 / 50 = 140 and 1000 * 14 / 50 =
        // 280.
        const Reward r = Career(0, {3, 2, 1, 0});
        EXPECT_GE(r.money, 140);
        EXPECT_LE(r.money, 280);
    }
}

TEST_F(RewardTest, MoneyOverTheCapBecomesFourTwentyFiveToFourFortySeven) {
    // Even the lowest factor gives 100000 * 7 * 4 / 50 = 56000, so each seed goes over the cap.
    // The bounds show the random cut running from 3 to 25.
    profile.star = 100000;
    int low = 1000, high = 0;
    for (uint32_t seed = 1; seed <= 400; ++seed) {
        Random::InitState(seed);
        const int money = Career(0, {0, 1, 2, 3}).money;
        low = std::min(low, money), high = std::max(high, money);
    }
    EXPECT_EQ(low, 425);
    EXPECT_EQ(high, 447);
}

TEST_F(RewardTest, StarsGrowWithTheEvent) {
    Random::InitState(3);
    const TrackModel& t = data->freeRideTracks[0];
    const std::vector<int> order{0, 1};
    // The last value is the event, and the stars are multiplied by it plus one. Event 2 triples
    // the 13 to 29 of event 0 into 39 to 87, always a multiple of 3.
    const Reward r = Work(profile, *data, RaceOutcome{&order, &t, false, t.nextId, 2});
    EXPECT_EQ(r.star % 3, 0);
    EXPECT_GE(r.star, 39);
    EXPECT_LE(r.star, 87);
}

// A track opens when three things hold: the player won, there is a next track, and it is not open
// yet. Each of the other cases breaks one of them.
TEST_F(RewardTest, ACareerWinOpensTheNextTrackOnce) {
    const struct {
        const char* what;
        int track;
        std::vector<int> order;
        std::vector<int> open;
        bool opens;
    } cases[] = {
        {"win, next closed", 0, {0, 1}, {100}, true},
        {"second place", 0, {1, 0}, {100}, false},
        {"win, next already open", 0, {0, 1}, {100, 101}, false},
        {"win on the last career track", 2, {0, 1}, {100, 101, 102}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        profile.trackFreeRideProgress = c.open;
        const Reward r = Career(c.track, c.order);
        EXPECT_EQ(r.unlockedNewTrack, c.opens);
        // Applied to a copy, so its list can be compared with the one the case began with.
        ModelContainer after = profile;
        Apply(r, after);
        EXPECT_EQ(after.trackFreeRideProgress.size(), c.open.size() + (c.opens ? 1 : 0));
        if (c.opens) {
            // idTrack carries the track's nextIndex, here 1, while the profile gets the nextId,
            // 101.
            EXPECT_EQ(r.idTrack, 1);
            EXPECT_EQ(after.trackFreeRideProgress.back(), 101);
        }
    }
}

TEST_F(RewardTest, AFreeRideWinOpensNoCareerTrackAndWinsNoTrophy) {
    // A free-ride track's nextId is 0 and its trophyIndex may be set: neither counts there.
    TrackModel free = data->freeTracks[0];
    // Set on a copy of the track, so the catalogue keeps its own. Index 0 names a real trophy that
    // the profile lacks, so only the free-ride flag can hold it back.
    free.trophyIndex = 0;
    const std::vector<int> order{0, 1, 2};
    const Reward r = Work(profile, *data, RaceOutcome{&order, &free, true, free.nextId, 0});
    EXPECT_TRUE(r.paid);
    EXPECT_FALSE(r.unlockedNewTrack);
    EXPECT_EQ(r.trophyIndex, -1);
    ModelContainer after = profile;
    Apply(r, after);
    EXPECT_EQ(after.trackFreeRideProgress, profile.trackFreeRideProgress);
}

TEST_F(RewardTest, EveryFreeRideTrackWhoseMinimumIsReachedOpensAndTheLastOneIsNamed) {
    // At least 25 + 13 = 38 stars, so the outcome does not hang on the seed. The player is second
    // here: these tracks open by stars, not by a win. Track 0 is open already and must not be
    // listed again.
    profile.star = 25;  // the race adds at least 13: both 30 and 35 are reached
    Random::InitState(1);
    const Reward r = Career(0, {1, 0});
    EXPECT_EQ(r.openedFreeRideIds, (std::vector<int>{1, 2}));
    EXPECT_EQ(r.indexFree, 2);
    ModelContainer after = profile;
    Apply(r, after);
    EXPECT_EQ(after.trackProgress, (std::vector<int>{0, 1, 2}));
}

TEST_F(RewardTest, NoFreeRideTrackOpensWhenNoneIsReached) {
    // From 0 stars the race brings at most 29, one short of the lowest closed minimum of 30,
    // whatever the seed.
    profile.star = 0;
    Random::InitState(1);
    const Reward r = Career(0, {0, 1});
    EXPECT_TRUE(r.openedFreeRideIds.empty());
    EXPECT_EQ(r.indexFree, -1);
}

TEST_F(RewardTest, TheTrophyIsWonOnce) {
    profile.trackFreeRideProgress = {100, 101, 102};
    Reward first = Career(2, {0, 1});
    EXPECT_EQ(first.trophyIndex, 0);
    // Applied to the profile itself, not to a copy, so that the next Work finds the trophy already
    // won.
    Apply(first, profile);
    EXPECT_EQ(profile.trophies, (std::vector<int>{0}));
    EXPECT_EQ(Career(2, {0, 1}).trophyIndex, -1);
    EXPECT_EQ(Career(2, {1, 0}).trophyIndex, -1);  // and never without a win
}

TEST_F(RewardTest, WithoutAnOrderOrATrackNothingIsPaidOrOpened) {
    profile.star = 500;
    const TrackModel& t = data->freeRideTracks[0];
    const std::vector<int> order{0, 1};
    // Either missing pointer makes Work return an unpaid Reward. lastStar still holds the stars
    // from before the race, 500.
    for (const RaceOutcome& race : {RaceOutcome{nullptr, &t, false, t.nextId, 0},
                                    RaceOutcome{&order, nullptr, false, 101, 0}}) {
        const Reward r = Work(profile, *data, race);
        EXPECT_FALSE(r.paid);
        EXPECT_EQ(r.money, 0);
        EXPECT_EQ(r.lastStar, 500);
        ModelContainer after = profile;
        Apply(r, after);
        // Compares the profiles as JSON text, so a change in whichever stored field would show,
        // not just in money or stars.
        EXPECT_EQ(ToJsonText(after), ToJsonText(profile));
    }
}
}  // namespace
