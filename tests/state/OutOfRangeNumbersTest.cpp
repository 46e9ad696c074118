/*
 * Feeds the inventory, rider position and preference loaders JSON numbers at and beyond the limits
 * of int and float. Each test writes or parses a text, then reads the fields back: a number that
 * fits is taken, one that does not leaves the default, and good numbers in the same text still
 * load. The int tests also look in the captured log for the refusal.
 */
#include <gtest/gtest.h>

#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "state/RiderPositions.h"
#include "state/StateTestFixture.h"
#include "state/StaticData.h"

// Numbers a field cannot hold are bad input: they are refused with a log line and the field keeps
// what it had, instead of being cast (undefined; on this machine 1e20 became a negative amount).
using OutOfRangeNumbers = StateTest;

TEST_F(OutOfRangeNumbers, AProfileKeepsItsDefaultsForNumbersThatDoNotFit) {
    struct Case {
        const char* file;
        int money, stars, fps;
        bool refused;
    } cases[] = {
        {R"({"money":1e20,"star":25})", 50, 25, 2, true},
        {R"({"money":-1e20,"star":-9223372036854775808})", 50, 10, 2, true},
        {R"({"money":18446744073709551615,"fps":1e300})", 50, 10, 2, true},
        {R"({"money":2147483647,"star":-2147483648})", 2147483647, -2147483648, 2, false},
        {R"({"money":120.9})", 120, 10, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Write("Inventory.json", c.file);
        LogCapture log;
        StaticData* data = StaticData::Instance();
        // A refused number leaves its field as it was, so each row starts from fresh defaults;
        // otherwise the 25 stars of the first row could carry over into the second, which expects
        // 10.
        data->itemContainer = ModelContainer();
        data->LoadInventory();
        EXPECT_EQ(StaticData::Money(), c.money);
        EXPECT_EQ(StaticData::Stars(), c.stars);
        EXPECT_EQ(StaticData::Fps(), c.fps);
        EXPECT_EQ(log.Contains("that fits"), c.refused);
    }
}

TEST_F(OutOfRangeNumbers, FloatFieldsRefuseWhatAFloatCannotHold) {
    RiderPositions order;
    // 1e300 and 1e39 both fit a double but exceed the float limit of about 3.4e38. 61.5 is exact
    // in binary, so plain equality works.
    ASSERT_TRUE(FromJsonText(R"({"riders":[1,2],"allUserInfo":[{"riderId":1,"totalTimes":1e300},)"
                             R"({"riderId":2,"totalTimes":61.5,"totalDistance":1e39}]})",
                             order));
    ASSERT_EQ(order.allUserInfo.size(), 2u);
    EXPECT_EQ(order.allUserInfo[0].totalTimes, 0.0f);
    EXPECT_EQ(order.allUserInfo[1].totalTimes, 61.5f);
    EXPECT_EQ(order.allUserInfo[1].totalDistance, 0.0f);
}

TEST_F(OutOfRangeNumbers, PreferencesGiveTheDefaultForNumbersThatDoNotFit) {
    Write("prefs.json", R"({"quality":1e30,"controller":-1e19,"lap":3.7,"VolumeEngine":1e300,"opponents":5})");
    PlayerPrefs::Reload();
    LogCapture log;
    EXPECT_EQ(PlayerPrefs::GetInt("quality", 2), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("controller", 3), 3);
    // A fraction is no reason to refuse: 3.7 is cut to 3, not replaced by the default 1.
    EXPECT_EQ(PlayerPrefs::GetInt("lap", 1), 3);
    EXPECT_EQ(PlayerPrefs::GetFloat("VolumeEngine", 0.5f), 0.5f);
    EXPECT_EQ(PlayerPrefs::GetInt("opponents", 1), 5);
    EXPECT_TRUE(log.Contains("preference 'quality'"));
}
