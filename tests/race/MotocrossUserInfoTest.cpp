/*
 * Tests one rider's record: lap timing, time texts, best and total times, the finish and the
 * rotation hold after a spawn. Riders are built without a bike, and the tests pass hand-made
 * readings to Tick right after each engine frame. A change in the lap reading closes the running
 * lap into dateTimes, from which best and total times are computed. Reaching the last lap's end
 * freezes the result and reports it to the race manager and, for the player, the HUD, so those
 * tests create both first.
 */
#include <gtest/gtest.h>

#include "helpers/TestWorld.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "race/MotocrossRaceManager.h"
#include "race/MotocrossUIRaceManager.h"
#include "race/MotocrossUserInfo.h"

namespace {
constexpr float kDt = 1.0f / 60.0f;

class MotocrossUserInfoTest : public WorldTest {
protected:
    // isRacing is set by hand because no race manager spawns this rider.
    MotocrossUserInfo* MakeRider(int id, int laps) {
        GameObject* go = GameObject::Create("Rider" + std::to_string(id));
        auto* info = go->AddComponent<MotocrossUserInfo>();
        info->riderId = id;
        info->maxLap = laps;
        info->isRacing = true;
        return info;
    }
    /// One frame of riding: the engine's frame, then the record's bookkeeping from the readings.
    static MotocrossUserInfo::Readings Riding(float progress, int laps, bool ai = false) {
        MotocrossUserInfo::Readings r;
        r.hasBike = true;
        r.bikeStarted = true;
        r.isAI = ai;
        r.realProgress = progress;
        // The lap reading counts completed laps, so 0 means the rider is on lap 1 and a reading
        // equal to maxLap means the race is done.
        r.lapMultiplier = laps;
        r.lapLength = 1000;
        r.additionalLength = 50;
        return r;
    }
    // The engine frame comes first so that Tick works with the time of the frame just run.
    void RideFrames(MotocrossUserInfo* info, int frames, float progress, int laps, bool ai = false) {
        for (int i = 0; i < frames; ++i) {
            engine.Frame(kDt);
            info->Tick(Riding(progress, laps, ai));
        }
    }
};

struct FormatCase {
    float seconds;
    const char* text;
    int minute, second;
};

TEST_F(MotocrossUserInfoTest, FormatTimeGivesTwoDigitMinutesAndSecondsAndThreeDigitMilliseconds) {
    // Fractions are cut, not rounded: 59.9999 stays at 59 seconds and 999 instead of turning into
    // a full minute. Negative times count as zero, minutes may exceed two digits, and huge values
    // are capped: 166666 minutes and 40 seconds are ten million seconds.
    const FormatCase cases[] = {
        {65.25f, "01:05:250", 1, 5},  {0, "00:00:000", 0, 0},          {59.9999f, "00:59:999", 0, 59},
        {125.5f, "02:05:500", 2, 5},  {6000.0f, "100:00:000", 100, 0}, {-3, "00:00:000", 0, 0},
        {9.0009f, "00:09:000", 0, 9},   {1e12f, "166666:40:000", 166666, 40},
    };
    MotocrossUserInfo* info = MakeRider(1, 3);
    for (const FormatCase& c : cases) {
        EXPECT_EQ(info->FormatTime(c.seconds), c.text) << c.seconds;
        EXPECT_EQ(info->minute, c.minute) << c.seconds;
        EXPECT_EQ(info->second, c.second) << c.seconds;
        EXPECT_LT(info->miliSecond, 1000.0f);
    }
    info->FormatTime(65.25f);
    // The field keeps the fraction that the text cuts off, hence the tolerance.
    EXPECT_NEAR(info->miliSecond, 250.0f, 0.01f);
}

TEST_F(MotocrossUserInfoTest, ALapChangeRecordsTheLapTimerAndRestartsIt) {
    MotocrossUserInfo* info = MakeRider(1, 3);
    RideFrames(info, 90, 500, 0);
    EXPECT_EQ(info->currentLap, 1);
    EXPECT_TRUE(info->dateTimes.empty());
    const float before = info->timerLap;
    engine.Frame(kDt);
    info->Tick(Riding(1100, 1));
    ASSERT_EQ(info->dateTimes.size(), 1u);
    // The frame that crosses the line still belongs to the old lap: its time is added before the
    // lap is recorded, and the timer then restarts at exactly zero.
    EXPECT_FLOAT_EQ(info->dateTimes[0].totalTime, before + kDt);
    EXPECT_EQ(info->dateTimes[0].format, info->FormatTime(before + kDt));
    EXPECT_EQ(info->timerLap, 0);
    EXPECT_EQ(info->currentLap, 2);
    RideFrames(info, 30, 1200, 1);
    EXPECT_EQ(info->dateTimes.size(), 1u);  // no record while the lap number stays
}

TEST_F(MotocrossUserInfoTest, TheFirstFrameOfARestartedRecordRecordsNoLap) {
    MotocrossUserInfo* info = MakeRider(1, 3);
    info->currentLap = 2;  // taken over from a crashed rider; lastLap is still 0
    engine.Frame(kDt);
    // A lastLap of 0 means no lap has been seen yet, so the step from 0 to 2 is not taken for a
    // completed lap. lastLap then becomes 2, and later changes count.
    info->Tick(Riding(1300, 1));
    EXPECT_TRUE(info->dateTimes.empty());
    EXPECT_EQ(info->lastLap, 2);
}

// Formats through the rider itself, which also overwrites its minute, second and miliSecond
// fields.
MotocrossUserInfo::TimeRecord Lap(MotocrossUserInfo* info, float seconds) {
    return {0, 0, 0, seconds, info->FormatTime(seconds)};
}

TEST_F(MotocrossUserInfoTest, BestLapIsTheFastestCompletedLapEarliestOnTies) {
    MotocrossUserInfo* info = MakeRider(1, 4);
    EXPECT_EQ(info->GetBestTime(), "--:--:---");
    info->dateTimes = {Lap(info, 40.1f), Lap(info, 38.7f), Lap(info, 38.7f)};
    // The two fastest laps are equal, so a different text on the later one reveals which was
    // picked.
    info->dateTimes[2].format = "third";
    info->currentLap = 4;
    EXPECT_EQ(info->GetBestTime(), "00:38:700");
}

TEST_F(MotocrossUserInfoTest, BestLapAfterTheFinishCountsEveryLap) {
    struct Case {
        int maxLap;
        std::vector<float> laps;
        const char* best;
    };
    const Case cases[] = {
        {2, {41, 43}, "00:41:000"},
        {2, {43, 41}, "00:41:000"},  // the second lap of a two-lap race can be the best
        {1, {52.5f}, "00:52:500"},   // a one-lap race still has its lap
    };
    for (const Case& c : cases) {
        MotocrossUserInfo* info = MakeRider(1, c.maxLap);
        for (float s : c.laps) info->dateTimes.push_back(Lap(info, s));
        // After the finish currentLap stays at maxLap, so it equals the number of completed laps
        // instead of being one above it. Looking only at laps before the current one would miss
        // the 41 in the second case and find nothing in the third.
        info->currentLap = c.maxLap;
        info->isFinished = true;
        EXPECT_EQ(info->GetBestTime(), c.best);
    }
}

TEST_F(MotocrossUserInfoTest, TotalTimeCountsTheRunningLapOnlyUntilTheFinish) {
    MotocrossUserInfo* info = MakeRider(1, 2);
    info->dateTimes = {Lap(info, 40), Lap(info, 42)};
    info->timerLap = 5;
    // 40 + 42 + 5 is 87 while riding; once finished, the 5 on the running timer is left out.
    EXPECT_FLOAT_EQ(info->GetTotalTimesValue(), 87);
    info->isFinished = true;
    EXPECT_FLOAT_EQ(info->GetTotalTimesValue(), 82);
}

TEST_F(MotocrossUserInfoTest, AnUnfinishedRiderIsProjectedFromTheCoveredShare) {
    MotocrossUserInfo* info = MakeRider(3, 2);
    info->userName = "Joe";
    info->Tick({false, false, true, 0, 0, 1000, 50});  // the tracker's lengths: race of 2050 m
    // Two laps of 1000 plus 50 make 2050, so 1025 is a share of 0.5. The missing half is added to
    // the reference time: 100 times 1.5 is 150 s.
    info->finalProgress = 1025;
    LogCapture log;
    // Both outputs start with values opposite to the expected ones, so the checks show that the
    // call wrote them.
    bool finished = true;
    float total = 0;
    EXPECT_EQ(info->GetTotalTimes(100, finished, total), "02:30:000");
    EXPECT_FALSE(finished);
    EXPECT_FLOAT_EQ(total, 150);
    EXPECT_TRUE(
        log.Contains("Joe curr progress 1025 total 2050 res 0.5 totaltime 1.5 first time 100 end 150"));

    // A finished rider uses its own laps, 60 + 61, and the reference time of 100 no longer
    // matters.
    info->isFinished = true;
    info->dateTimes = {Lap(info, 60), Lap(info, 61)};
    EXPECT_EQ(info->GetTotalTimes(100, finished, total), "02:01:000");
    EXPECT_TRUE(finished);
    EXPECT_FLOAT_EQ(total, 121);
}

TEST_F(MotocrossUserInfoTest, ThePlayersFinalLapEventIsRaisedOnceAndComputerRidersRaiseNone) {
    GameObject* hudObject = GameObject::Create("Hud");
    auto* hud = hudObject->AddComponent<MotocrossUIRaceManager>();
    int finalLaps = 0;
    hud->onFinalLap.AddListener([&] { ++finalLaps; });
    MotocrossUserInfo* player = MakeRider(0, 3);
    MotocrossUserInfo* opponent = MakeRider(4, 3);
    // Readings 0, 1 and 2 put both riders on laps 1 to 3. The last lap runs for twenty frames, yet
    // the event comes once, and only for the player.
    for (int lap = 0; lap < 3; ++lap) {
        RideFrames(player, 20, 100.0f + 1000 * lap, lap);
        RideFrames(opponent, 20, 100.0f + 1000 * lap, lap, true);
    }
    EXPECT_EQ(player->currentLap, 3);
    EXPECT_EQ(finalLaps, 1);
}

TEST_F(MotocrossUserInfoTest, CrossingTheLastLapFinishesOnceAndReportsToTheRaceManager) {
    GameObject* managerObject = GameObject::Create("Race");
    auto* manager = managerObject->AddComponent<MotocrossRaceManager>();
    // Set directly in place of the countdown, so that the player's finish has a running race to
    // end.
    manager->isStarted = true;
    GameObject* hudObject = GameObject::Create("Hud");
    auto* hud = hudObject->AddComponent<MotocrossUIRaceManager>();
    int finishes = 0;
    hud->onFinish.AddListener([&] { ++finishes; });

    MotocrossUserInfo* opponent = MakeRider(2, 2);
    MotocrossUserInfo* player = MakeRider(0, 2);
    RideFrames(opponent, 10, 500, 0, true);
    RideFrames(opponent, 10, 1500, 1, true);
    RideFrames(opponent, 1, 2100, 2, true);
    EXPECT_TRUE(opponent->isFinished);
    EXPECT_TRUE(manager->isStarted);  // a computer rider's finish does not end the race
    EXPECT_EQ(opponent->currentLap, 2);
    // The 2100 read at the line plus the additional length of 50.
    EXPECT_FLOAT_EQ(opponent->finalProgress, 2150);
    EXPECT_EQ(opponent->dateTimes.size(), 2u);

    RideFrames(player, 12, 500, 0);
    RideFrames(player, 12, 1500, 1);
    RideFrames(player, 5, 2100, 2);
    EXPECT_TRUE(player->isFinished);
    EXPECT_FALSE(manager->isStarted);
    EXPECT_EQ(finishes, 1);
    // The opponent took about 21 frames and the player about 25, so the later arrival is also
    // slower and gains no place.
    EXPECT_EQ(manager->finishedRiders, (std::vector<int>{2, 0}));
    const float frozen = player->GetTotalTimesValue();
    RideFrames(player, 30, 2400, 2);
    EXPECT_FLOAT_EQ(player->GetTotalTimesValue(), frozen);
    EXPECT_FLOAT_EQ(player->finalProgress, 2150);
    EXPECT_FLOAT_EQ(player->currentProgress, 2400);  // progress still follows the tracker
}

TEST_F(MotocrossUserInfoTest, TheRotationIsHeldForFourTenthsOfASecondAfterASpawn) {
    MotocrossUserInfo* info = MakeRider(1, 3);
    info->isRacing = false;
    info->rot = Quat::Euler(0, 90, 0);
    info->t = 0;
    // Twelve frames are 0.2 s, well within the hold. Each engine frame must undo the turn made at
    // the end of the previous pass; Tick is not involved.
    for (int i = 0; i < 12; ++i) {
        engine.Frame(kDt);
        EXPECT_LT(Quat::Angle(info->transform()->rotation(), info->rot), 0.01f);
        info->transform()->SetRotation(Quat::Euler(0, 10, 0));  // something tries to turn the rider
    }
    // Together with the first twelve this is over half a second, so the hold has ended: the next
    // turn stays, and currRot follows the rider's actual rotation.
    Frames(20);
    info->transform()->SetRotation(Quat::Euler(0, 10, 0));
    engine.Frame(kDt);
    EXPECT_FLOAT_EQ(info->t, 2);
    EXPECT_GT(Quat::Angle(info->transform()->rotation(), info->rot), 1.0f);
    EXPECT_LT(Quat::Angle(info->currRot, Quat::Euler(0, 10, 0)), 0.01f);
}
}  // namespace
