/*
 * Drives the race manager from the choice of riders to the stored results. Scene tests call
 * MakeRace and then usually run one frame, in which the manager turns the dormant templates into
 * the live records of allUserInfo; the tests then overwrite fields of those records to set up a
 * standing. riderIds plays two parts: the configured ids before the spawn, the running ranking
 * once the race is on. Finish freezes that ranking, and the results take finishers in finishing
 * order before the projected riders. Mode and preferences are shared global state, so they are set
 * before the frame that depends on them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "helpers/TestWorld.h"
#include "platform/Engine.h"
#include "platform/PlayerPrefs.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "race/MotocrossRaceManager.h"
#include "race/MotocrossUserInfo.h"
#include "state/RiderPositions.h"
#include "state/StaticData.h"

namespace {
class MotocrossRaceManagerTest : public WorldTest {
protected:
    // The templates come from Engine::NewObject and are owned by the fixture, so they are deleted
    // here. The manager's riders list holds plain pointers into them, which means they must
    // outlive every spawn in a test.
    ~MotocrossRaceManagerTest() override {
        for (GameObject* t : templates_) delete t;
        Resources::Clear();
    }
    /// A race scene with rider templates for `ids` and `slots` grid slots one metre apart.
    MotocrossRaceManager* MakeRace(const std::vector<int>& templateIds, const std::vector<int>& configured,
                                   int slots, bool freeRide) {
        // The mode goes in before the manager is created, so it is already right whichever of the
        // component's callbacks reads it.
        StaticData::Instance()->isFreeRide = freeRide;
        GameObject* go = GameObject::Create("RaceManager");
        auto* m = go->AddComponent<MotocrossRaceManager>();
        for (int id : templateIds) {
            GameObject* t = Engine::NewObject(nullptr, "Rider" + std::to_string(id));
            auto info = std::make_unique<MotocrossUserInfo>();
            info->riderId = id;
            info->userName = "Rider " + std::to_string(id);
            // The pointer is taken before the move, because info is empty once AttachDormant has
            // received it.
            MotocrossUserInfo* raw = info.get();
            t->AttachDormant(std::move(info));
            templates_.push_back(t);
            m->riders.push_back(raw);
        }
        for (int i = 0; i < slots; ++i) {
            GameObject* slot = GameObject::Create("Slot" + std::to_string(i));
            slot->transform()->SetPosition({float(i), 0, 0});
            m->allPositions.push_back(slot->transform());
        }
        m->riderIds = configured;
        return m;
    }
    // Ids in the order of allUserInfo, which is also the order of the grid slots right after a
    // spawn.
    static std::vector<int> SpawnedIds(const MotocrossRaceManager* m) {
        std::vector<int> ids;
        for (const auto& r : m->allUserInfo) ids.push_back(r->riderId);
        return ids;
    }
    std::vector<GameObject*> templates_;
};

TEST_F(MotocrossRaceManagerTest, LapSettingGivesLapsToRideClampedToOneToTen) {
    // The setting counts from zero, so one is added before clamping: 3 gives 4, 9 gives 10, 20
    // becomes 21 and is cut to 10, and -4 becomes -3 and is raised to 1.
    const std::pair<int, int> cases[] = {{3, 4}, {0, 1}, {20, 10}, {9, 10}, {-4, 1}};
    for (auto [setting, laps] : cases) EXPECT_EQ(MotocrossRaceManager::MaxLapFor(setting), laps) << setting;
    // The setting must be stored before AddComponent, since maxLap is checked without running a
    // frame.
    StaticData::SetLap(3);
    auto* m = GameObject::Create("Race")->AddComponent<MotocrossRaceManager>();
    EXPECT_EQ(m->maxLap, 4);
}

TEST_F(MotocrossRaceManagerTest, ACareerRaceTakesThePlayerAndRandomDistinctOpponents) {
    const std::vector<int> configured{1, 2, 3, 4, 5, 6};
    std::set<std::vector<int>> grids;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        Random::InitState(seed);
        std::vector<int> ids = MotocrossRaceManager::ChooseCareerRiders(configured, 4);
        ASSERT_EQ(ids.size(), 4u);
        EXPECT_EQ(ids[0], 0);
        // The player is left out, so a set of three proves that the three opponents are distinct;
        // a repeated id would shrink it.
        std::set<int> rest(ids.begin() + 1, ids.end());
        EXPECT_EQ(rest.size(), 3u);
        for (int id : rest) EXPECT_TRUE(std::count(configured.begin(), configured.end(), id));
        grids.insert(ids);
    }
    // Asking for more than five different grids from twenty seeds shows that the draw varies
    // without tying the test to the generator's exact sequence.
    EXPECT_GT(grids.size(), 5u);
    EXPECT_EQ(MotocrossRaceManager::ChooseCareerRiders(configured, 1), (std::vector<int>{0}));
    // The player and the two configured ids make three, and the other five places stay empty
    // rather than being filled with repeats.
    EXPECT_EQ(MotocrossRaceManager::ChooseCareerRiders({1, 2}, 8).size(), 3u);  // fewer ids than places
    const std::vector<int> withPlayer = MotocrossRaceManager::ChooseCareerRiders({0, 3, 5}, 8);
    EXPECT_EQ(std::count(withPlayer.begin(), withPlayer.end(), 0), 1);  // a free-ride id list raced as career
    EXPECT_EQ(withPlayer.size(), 3u);
}

TEST_F(MotocrossRaceManagerTest, ACareerRaceSpawnsThePlayerInSlotZero) {
    // The preference is the size of the whole field, player included: 4 gives count 4, so three
    // opponents are drawn.
    PlayerPrefs::SetInt("opponents", 4);
    MotocrossRaceManager* m = MakeRace({0, 1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}, 8, false);
    m->isRacingg = false;
    Frames(1);
    ASSERT_EQ(m->count, 4);
    EXPECT_EQ(SpawnedIds(m)[0], 0);
    EXPECT_EQ(m->allUserInfo[0]->transform()->position(), Vector3(0, 0, 0));
    // Slots lie one metre apart along x, so a rider's x is its slot index.
    EXPECT_EQ(m->allUserInfo[3]->transform()->position(), Vector3(3, 0, 0));
    EXPECT_TRUE(m->isReady);  // a scene without a race counts down at once
    // The template was named "Rider 0"; the spawned player carries the stored user name instead.
    EXPECT_EQ(m->allUserInfo[0]->userName, StaticData::Username());
}

TEST_F(MotocrossRaceManagerTest, AFreeRideSpawnsTheConfiguredIdsInOrderAndOnlyAsManyAsThereAreSlots) {
    MotocrossRaceManager* m = MakeRace({0, 3, 5}, {0, 3, 5}, 8, true);
    Frames(1);
    EXPECT_EQ(SpawnedIds(m), (std::vector<int>{0, 3, 5}));
    EXPECT_EQ(m->allUserInfo[1]->maxLap, m->maxLap);
    EXPECT_TRUE(m->allUserInfo[2]->isRacing);

    DestroyImmediate(m->gameObject());  // one live race manager at a time
    // Three ids meet two slots, so the last one is dropped even though it is the player's. A free
    // ride keeps the configured order and does not move id 0 to the front.
    MotocrossRaceManager* small = MakeRace({0, 3, 5}, {5, 3, 0}, 2, true);
    Frames(1);
    EXPECT_EQ(SpawnedIds(small), (std::vector<int>{5, 3}));
}

TEST_F(MotocrossRaceManagerTest, WithoutAHudTheCountdownStartsAtSpawnAndTheRaceSixSecondsLater) {
    MotocrossRaceManager* m = MakeRace({0, 1}, {0, 1}, 2, true);
    int started = 0, ready = 0;
    m->onStart.AddListener([&] { ++started; });
    m->onReady.AddListener([&] { ++ready; });
    Frames(1);
    EXPECT_TRUE(m->isReady);
    EXPECT_EQ(ready, 1);
    // With the spawn frame this makes 359 frames, just short of six seconds at sixty frames a
    // second. The next three lead past the mark and leave room for rounding in the summed frame
    // times.
    Frames(358);
    EXPECT_FALSE(m->isStarted);
    Frames(3);
    EXPECT_TRUE(m->isStarted);
    EXPECT_EQ(started, 1);
}

TEST_F(MotocrossRaceManagerTest, RidersAreRankedByProgressAndEqualProgressKeepsTheLowerSlotAhead) {
    MotocrossRaceManager* m = MakeRace({0, 1, 2, 3}, {0, 1, 2, 3}, 4, true);
    Frames(1);
    // Starting directly skips the countdown, so the next frame already ranks the riders.
    m->StartRace();
    // Riders 1 and 2 tie at 250 and keep slot order, then come 100 and 40, giving 1, 2, 0, 3.
    // Positions count from one, so rider 2 at index 1 is second.
    const float progress[] = {100, 250, 250, 40};
    for (int i = 0; i < 4; ++i) m->allUserInfo[size_t(i)]->currentProgress = progress[i];
    Frames(1);
    EXPECT_EQ(m->riderIds, (std::vector<int>{1, 2, 0, 3}));
    EXPECT_EQ(m->GetPosition(2), 2);
    EXPECT_EQ(m->GetPosition(3), 4);
    EXPECT_EQ(m->GetPosition(42), 4);  // absent: counted last
    m->Finish();
    // With 999 rider 3 would lead if the ranking were still updated, so an unchanged list proves
    // the freeze.
    m->allUserInfo[3]->currentProgress = 999;
    Frames(1);
    EXPECT_EQ(m->riderIds, (std::vector<int>{1, 2, 0, 3}));  // frozen after the player's finish
}

// A completed lap with only its total and its text filled in. The fixed text "lap" makes it easy
// to recognise when it comes back as the best time.
MotocrossUserInfo::TimeRecord Lap(float s) { return {0, 0, 0, s, "lap"}; }

TEST_F(MotocrossRaceManagerTest, AFasterRiderCrossingTheLineTakesOnlyOnePlace) {
    MotocrossRaceManager* m = MakeRace({0, 1, 2, 3}, {0, 1, 2, 3}, 4, true);
    Frames(1);
    const float totals[] = {100, 101, 100.8f, 99};
    for (int i = 0; i < 4; ++i) {
        m->allUserInfo[size_t(i)]->dateTimes = {Lap(totals[i])};
        m->allUserInfo[size_t(i)]->isFinished = true;
    }
    m->FinishRider(1, 101);
    m->FinishRider(2, 100.8f);  // 0.2 s quicker than rider 1: swaps with it
    EXPECT_EQ(m->finishedRiders, (std::vector<int>{2, 1}));
    // Reporting the same rider again changes nothing; finishedRiders holds each id once.
    m->FinishRider(2, 100.8f);
    EXPECT_EQ(m->finishedRiders, (std::vector<int>{2, 1}));
    // Rider 3 joins behind 2 and 1 and is compared with its direct neighbour only: 99 beats 101,
    // so it passes rider 1, but it is not compared with rider 2's 100.8.
    m->FinishRider(3, 99);  // quicker than both, still moves up one place only
    EXPECT_EQ(m->finishedRiders, (std::vector<int>{2, 3, 1}));
    // The time passed in is 150 although rider 0's record adds up to 100. At 150 it is slower than
    // rider 1's 101 and stays last.
    m->FinishRider(0, 150);
    EXPECT_EQ(m->finishedRiders, (std::vector<int>{2, 3, 1, 0}));
}

TEST_F(MotocrossRaceManagerTest, FinishDataPutsFinishersFirstThenProjectsTheOthers) {
    MotocrossRaceManager* m = MakeRace({0, 1, 2, 3}, {0, 1, 2, 3}, 4, true);
    Frames(1);
    m->StartRace();
    // A race of 1000 m: riders 1 and 0 finished in 95 s and 97 s, 2 and 3 are at 90 % and 60 %.
    const float share[] = {1, 1, 0.9f, 0.6f};
    for (int i = 0; i < 4; ++i) {
        MotocrossUserInfo* r = m->allUserInfo[size_t(i)].get();
        r->maxLap = 1;
        // This tick only hands over the lap length, 1000 m with nothing added. Progress is written
        // afterwards so that the tick's zero reading cannot replace it.
        r->Tick({false, false, true, 0, 0, 1000, 0});
        r->finalProgress = 1000 * share[i];
        r->currentProgress = r->finalProgress;
    }
    m->allUserInfo[1]->dateTimes = {Lap(95)};
    m->allUserInfo[0]->dateTimes = {Lap(97)};
    m->allUserInfo[1]->isFinished = m->allUserInfo[0]->isFinished = true;
    m->allUserInfo[2]->timerLap = 80;
    m->allUserInfo[3]->timerLap = 70;
    Frames(1);  // ranking: 0 and 1 level at the line, then 2, then 3
    // The ranking has 0 ahead of 1 because they are level and 0 has the lower slot. Finishing
    // order reverses them, so the stored order shows that finishers are not taken from the
    // ranking.
    m->FinishRider(1, 95);
    m->FinishRider(0, 97);
    m->Finish();
    m->SetFinishData();

    RiderPositions stored;
    ASSERT_TRUE(FromJsonText(PlayerPrefs::GetString("riderids"), stored));
    EXPECT_EQ(stored.riders, (std::vector<int>{1, 0, 2, 3}));
    ASSERT_EQ(stored.allUserInfo.size(), 4u);
    EXPECT_FLOAT_EQ(stored.allUserInfo[0].totalTimes, 95);
    EXPECT_FLOAT_EQ(stored.allUserInfo[1].totalTimes, 97);
    // The missing share is added on top of 97 s, not the winner's 95 s: 90 % covered gives 1.1
    // times 97, or 106.7 s, and 60 % gives 1.4 times 97, or 135.8 s. The running timers of 80 and
    // 70 do not enter.
    EXPECT_NEAR(stored.allUserInfo[2].totalTimes, 1.1f * 97, 1e-3);
    EXPECT_NEAR(stored.allUserInfo[3].totalTimes, 1.4f * 97, 1e-3);
    EXPECT_TRUE(stored.allUserInfo[1].isFinish);
    EXPECT_FALSE(stored.allUserInfo[2].isFinish);
    EXPECT_EQ(stored.allUserInfo[0].times, "01:35:000");
    EXPECT_EQ(stored.allUserInfo[0].bestTimes, "lap");
    EXPECT_EQ(stored.allUserInfo[3].bestTimes, "--:--:---");
    EXPECT_FLOAT_EQ(stored.allUserInfo[2].totalDistance, 900);
    EXPECT_EQ(stored.allUserInfo[0].userName, "Rider 1");
}

TEST_F(MotocrossRaceManagerTest, ProjectedRidersAreSortedByTimeKeepingTiesInOrder) {
    MotocrossRaceManager* m = MakeRace({0, 1, 2}, {0, 1, 2}, 3, true);
    Frames(1);
    for (auto& r : m->allUserInfo) {
        r->maxLap = 1;
        r->Tick({false, false, true, 0, 0, 1000, 0});
    }
    m->allUserInfo[0]->dateTimes = {Lap(100)};
    m->allUserInfo[0]->isFinished = true;
    m->allUserInfo[0]->finalProgress = 1000;
    // Half of 1000 m projects both riders to 150 s, so only the order in riderIds can separate
    // them.
    m->allUserInfo[1]->finalProgress = 500;
    m->allUserInfo[2]->finalProgress = 500;
    m->riderIds = {0, 2, 1};  // the frozen ranking puts 2 ahead of 1
    m->FinishRider(0, 100);
    RiderPositions out = m->BuildFinishData();
    EXPECT_EQ(out.riders, (std::vector<int>{0, 2, 1}));
}

TEST_F(MotocrossRaceManagerTest, ClosestPutBackPointPrefersTheEarlierOnEqualDistance) {
    MotocrossRaceManager* m = MakeRace({0}, {0}, 1, true);
    // The first two points are both 10 m from the origin, and the one listed first wins. From x =
    // -8 they are 18 m and 2 m away, so the second is chosen.
    for (Vector3 p : {Vector3(10, 0, 0), Vector3(-10, 0, 0), Vector3(0, 0, 30)}) {
        GameObject* s = GameObject::Create("Spawn");
        s->transform()->SetPosition(p);
        m->spawnPositions.push_back(s->transform());
    }
    EXPECT_EQ(m->GetClosestPosition({0, 0, 0}), m->spawnPositions[0].get());
    EXPECT_EQ(m->GetClosestPosition({-8, 0, 0}), m->spawnPositions[1].get());
    EXPECT_EQ(m->GetClosestPosition({0, 0, 25}), m->spawnPositions[2].get());
}

TEST_F(MotocrossRaceManagerTest, ChangeRiderReplacesTheRecordWithTheSameId) {
    MotocrossRaceManager* m = MakeRace({0, 1}, {0, 1}, 2, true);
    Frames(1);
    auto* replacement = GameObject::Create("Backup")->AddComponent<MotocrossUserInfo>();
    // The id has to be set before ChangeRider, which uses it to find the entry to replace. The
    // entry keeps its index, and lookups by id lead to the new object.
    replacement->riderId = 1;
    m->ChangeRider(replacement);
    EXPECT_EQ(m->allUserInfo[1].get(), replacement);
    EXPECT_EQ(m->GetRiderById(1), replacement->transform());
    EXPECT_EQ(m->GetRiderById(7), nullptr);
}
}  // namespace

namespace {
TEST_F(MotocrossRaceManagerTest, PauseHidesTheWorldAndTheRidersAndShowsThemAgain) {
    GameObject* worldObject = GameObject::Create("World");
    worldObject->tag = "World";
    GameObject* riders = GameObject::Create("Riders");
    MotocrossRaceManager* m = MakeRace({0, 1}, {0, 1}, 2, true);
    // The container must be set before the first frame, because the riders are given their parent
    // when they spawn.
    m->riderContainer = riders->transform();
    Frames(1);
    ASSERT_EQ(m->world.get(), worldObject);
    ASSERT_EQ(m->allUserInfo[0]->transform()->parent(), riders->transform());
    // The argument means visible, not paused: false hides and true shows. Riders are checked with
    // activeInHierarchy, which also notices a parent being switched off.
    m->Pause(false);
    EXPECT_FALSE(worldObject->activeSelf());
    EXPECT_FALSE(m->allUserInfo[0]->gameObject()->activeInHierarchy());
    m->Pause(true);
    EXPECT_TRUE(worldObject->activeSelf());
    EXPECT_TRUE(m->allUserInfo[1]->gameObject()->activeInHierarchy());
}
}  // namespace
