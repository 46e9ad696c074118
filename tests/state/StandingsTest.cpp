/*
 * Reads event standings from JSON files in the data folder and checks the rank and points drawn
 * from them, then passes the finishing order of a race through text and back. Standings are kept
 * in one file per event number, and a file that is missing or cannot be parsed reads as no
 * standings.
 */
#include <gtest/gtest.h>

#include "state/RiderPositions.h"
#include "state/StateTestFixture.h"
#include "state/StaticData.h"

using StaticDataStandings = StateTest;

// The player is the entry with id 0. The rank is its place in file order counted from 1, and
// points are not used for sorting: in the first case ids 4, 2, 0 give rank 3 with 40 points.
TEST_F(StaticDataStandings, RankAndPointsComeFromThePlayersEntry) {
    struct Case {
        const char* name;
        const char* file;  // null: no file
        int rank;
        int points;
    } cases[] = {
        {"player third",
         R"({"datas":[{"id":4,"totalPoint":90},{"id":2,"totalPoint":70},)"
         R"({"id":0,"totalPoint":40},{"id":1,"totalPoint":10}]})",
         3, 40},
        {"player first", R"({"datas":[{"id":0,"totalPoint":25}]})", 1, 25},
        {"first of two player entries counts",
         R"({"datas":[{"id":3,"totalPoint":9},{"id":0,"totalPoint":8},)"
         R"({"id":0,"totalPoint":99}]})",
         2, 8},
        {"no player", R"({"datas":[{"id":1,"totalPoint":40},{"id":2,"totalPoint":30}]})", 0, 0},
        {"empty standings", R"({"datas":[]})", 0, 0},
        {"no list", "{}", 0, 0},
        {"not JSON", "garbage", 0, 0},
        {"parses to nothing", "null", 0, 0},
        {"missing file", nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the file of the previous case, on which the case without a file depends.
        StaticData::DeleteData(7);
        if (c.file) Write("data_7.json", c.file);
        // Starting at -1 shows that the call writes 0 when there is no player, and does not leave
        // the argument untouched.
        int points = -1;
        EXPECT_EQ(StaticData::GetRankAndPoint(points, 7), c.rank);
        EXPECT_EQ(points, c.points);
    }
}

TEST_F(StaticDataStandings, ReadingAndDeletingTheEventFile) {
    EXPECT_FALSE(StaticData::RaceProgress(2).has_value());
    Write("data_2.json", "{broken");
    EXPECT_FALSE(StaticData::RaceProgress(2).has_value());

    RaceProgressContainer standings;
    standings.datas = {{5, 60}, {0, 45}};
    Write("data_2.json", ToJsonText(standings));
    EXPECT_EQ(Read("data_2.json"), R"({"datas":[{"id":5,"totalPoint":60},{"id":0,"totalPoint":45}]})");
    auto read = StaticData::RaceProgress(2);
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->datas.size(), 2u);
    EXPECT_EQ(read->datas[1].id, 0);
    EXPECT_EQ(read->datas[1].totalPoint, 45);
    EXPECT_FALSE(StaticData::RaceProgress(3).has_value()) << "one file per event";

    StaticData::DeleteData(2);
    EXPECT_FALSE(Exists("data_2.json"));
    StaticData::DeleteData(2);  // a missing file is no error
}

TEST(RiderPositions, TheFinishingOrderRoundTripsWithItsKeyOrder) {
    RiderPositions order;
    order.riders = {3, 0};
    order.allUserInfo = {{3, "Bot", "01:02:003", "00:30:100", 812.5f, 62.003f, true},
                         {0, "Player", "01:05:250", "--:--:---", 640.25f, 65.25f, false}};
    const std::string text = ToJsonText(order);
    // A match at position 0 makes this a starts-with check. It stops before the value of
    // totalTimes, because 62.003f has no exact binary form and its printed digits are not the
    // point here.
    EXPECT_EQ(
        text.rfind(R"({"riders":[3,0],"allUserInfo":[{"riderId":3,"userName":"Bot","times":"01:02:003",)"
                   R"("bestTimes":"00:30:100","totalDistance":812.5,"totalTimes":)",
                   0),
        0u)
        << text;

    RiderPositions back;
    ASSERT_TRUE(FromJsonText(text, back));
    EXPECT_EQ(back.riders, order.riders);
    ASSERT_EQ(back.allUserInfo.size(), 2u);
    EXPECT_EQ(back.allUserInfo[1].userName, "Player");
    EXPECT_EQ(back.allUserInfo[1].bestTimes, "--:--:---");
    // Compared exactly: the text must carry enough digits to restore the same float.
    EXPECT_EQ(back.allUserInfo[0].totalTimes, 62.003f);
    EXPECT_EQ(back.allUserInfo[1].totalDistance, 640.25f);
    EXPECT_TRUE(back.allUserInfo[0].isFinish);
    EXPECT_FALSE(back.allUserInfo[1].isFinish);
}
