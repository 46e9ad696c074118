// The engine sound on a real bike, ridden headless: gears, pitch, clips, the rev burst on
// take-off, the landing dip, crash sounds and the sound set-up run again from the settings.
#include "bike/BikeEffectsFixture.h"
#include "bike/BikeMath.h"
#include "platform/physics/Collision.h"

// Speeds divide by the gear length and drop the fraction, so a gear begins exactly on its lower
// edge: 19.9 mph over 20 is still gear 0, 20 is gear 1, and 99 is gear 4. 180 would give 9 but is
// held at the last gear, 5, and a negative speed from rolling backwards lands in gear 0. The last
// case caps at 2, where 50 / 20 already gives 2.
TEST(EngineSoundRules, GearsShareTheTopSpeedAndNeverPassTheLastGear) {
    struct Case {
        float speed;
        int gearLength, maxGear, gear;
    } cases[] = {{0, 20, 5, 0},   {19.9f, 20, 5, 0}, {20, 20, 5, 1}, {99, 20, 5, 4},
                 {100, 20, 5, 5}, {180, 20, 5, 5},   {-3, 20, 5, 0}, {50, 20, 2, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(BikeMath::GearForSpeed(c.speed, c.gearLength, c.maxGear), c.gear) << c.speed << " mph";
    // The top speed is shared among one gear fewer than there are rows: 100 over 6 rows is 100 / 5
    // = 20, so the last gear begins at the top speed itself. 111.9 is cut to 111 first, and 111 /
    // 5 gives 22. 3 / 5 would give 0, which is raised to 1 because the length is later used as a
    // divisor.
    EXPECT_EQ(BikeMath::GearLength(100, 6), 20);
    EXPECT_EQ(BikeMath::GearLength(111.9f, 6), 22) << "whole mph, whole-number division";
    EXPECT_EQ(BikeMath::GearLength(3, 6), 1) << "never 0";
    EXPECT_EQ(BikeMath::GearLength(90, 1), 90) << "one row: one gear over the whole range";
    // Pitch grows in proportion to speed within a row: 30 of 40 mph is three quarters, and 0.75 x
    // 1.8 = 1.35.
    EXPECT_FLOAT_EQ(BikeMath::GearPitch(30, 40, 1.8f), 1.35f);
}

// Checks the tuning data in the template without riding it, so a changed row fails here before it
// is heard on the track.
TEST(EngineSoundRules, TheBikeTemplateHasARowPerGear) {
    auto* bike = Resources::LoadTemplate("bikes/Bike")->GetComponent<MotocrossController>();
    ASSERT_NE(bike, nullptr);
    // maxGear is the index of the last row, not the number of rows. If the two drift apart, the
    // highest gear either reads past the table or leaves rows unused.
    ASSERT_EQ(int(bike->gearDatas.size()), bike->maxGear + 1);
    int gearLength = BikeMath::GearLength(100, int(bike->gearDatas.size()));
    for (size_t g = 0; g < bike->gearDatas.size(); ++g) {
        const GearData& row = bike->gearDatas[g];
        // Each gear ends near its top pitch and the pitch stays in a single's range.
        float top = BikeMath::GearPitch(float(gearLength) * float(g + 1), row.maxSpeed, row.maxValue);
        EXPECT_GT(top, 1.2f) << "gear " << g;
        EXPECT_LT(top, 2.2f) << "gear " << g;
        // Gear 0 begins at standstill, where the proportional pitch is 0, so it has no shift to
        // judge. For the others the pitch is read at the gear's lower edge: with gears 20 mph
        // long, gear 2 is read here at 40 mph and above at 60.
        if (g > 0) {
            float afterShift = BikeMath::GearPitch(float(gearLength) * float(g), row.maxSpeed, row.maxValue);
            EXPECT_GT(afterShift, 0.6f) << "gear " << g << " starts too low";
        }
    }
    // There is no fixture here to clean up, so the test clears the loaded resources itself. The
    // bike pointer comes from them and must not be used after this.
    Resources::Clear();
}

class EngineSoundTest : public BikeEffectsTest {};

TEST_F(EngineSoundTest, RidingPicksGearsFromSpeedAndFollowsItWithPitchAndClips) {
    MotocrossController* bike = Player();
    ASSERT_TRUE(bike && bike->isStarted);
    EXPECT_EQ(Engine().clip.get(), bike->engineIdleSound.get()) << "waiting on the grid";
    EXPECT_TRUE(Engine().isPlaying());
    int highest = 0;
    Ride(6, 1, 0, [&] {
        // Frames in the air are left out, because the engine sound follows other rules there and
        // the gear and pitch checks below hold for riding on the ground.
        if (bike->IsFlying()) return;
        highest = std::max(highest, bike->currentGear);
        EXPECT_EQ(bike->currentGear, std::min(int(bike->currentSpeed) / bike->gearLength, bike->maxGear));
        EXPECT_FLOAT_EQ(Engine().pitch, bike->currPitch);
    });
    EXPECT_GE(highest, 2) << "at " << bike->currentSpeed << " mph";
    EXPECT_TRUE(bike->setUped);
    // The clip depends on which side of minSpeedToStabilize the ride ended, so the expectation is
    // worked out from the speed reached instead of fixing one clip.
    const auto* expected = bike->currentSpeed > bike->minSpeedToStabilize ? bike->engineMaxSound.get()
                                                                          : bike->engineRideSound.get();
    EXPECT_EQ(Engine().clip.get(), expected);
    EXPECT_GT(Engine().pitch, 1.0f);
    // Off the throttle the engine drops back to its idle clip and settles at the idle pitch.
    Ride(3, 0);
    EXPECT_FALSE(bike->setUped);
    EXPECT_EQ(Engine().clip.get(), bike->engineIdleSound.get());
    EXPECT_NEAR(Engine().pitch, 0.8f, 0.05f);
    EXPECT_NEAR(Engine().volume, bike->maxVol, 0.05f);
}

// currentGear follows the speed down while lastGear is held. The pitch is taken from the held
// gear, so it falls with the speed instead of jumping up at each lower gear.
TEST_F(EngineSoundTest, SlowingDownHoldsTheGearSoThePitchFalls) {
    MotocrossController* bike = Player();
    Ride(6, 1);
    ASSERT_GE(bike->lastGear, 2);
    int held = bike->lastGear;
    float pitch = Engine().pitch;
    int frames = 0, heldFrames = 0;
    // Throttle held and braking hard: the riding branch runs while the speed drops.
    Ride(1.5f, 1, 1, [&] {
        ++frames;
        if (bike->isSlowDown) {
            ++heldFrames;
            EXPECT_EQ(bike->lastGear, held);
        }
        // Taken after the check, so a frame in which the speed rises may change the gear, and the
        // next slowing frame is compared with that newer gear.
        held = bike->lastGear;
    });
    // The check inside the callback runs only on slowing frames. This makes sure that they were
    // more than half of the ride, so the check cannot pass by hardly running.
    EXPECT_GT(heldFrames, frames / 2);
    EXPECT_GT(bike->lastGear, bike->currentGear) << "the gear of the last rising sample stays";
    EXPECT_LT(Engine().pitch, pitch - 0.3f);
}

TEST_F(EngineSoundTest, TheGearNeverPassesTheLastOneEvenAboveTheTopRow) {
    MotocrossController* bike = Player();
    Ride(1, 1);
    Ride(1, 1, 0, [&] {
        // Far above the last row's speed (as a long downhill with boost might go).
        Body()->SetVelocity(bike->transform()->forward() * 75.0f);
        // 75 m/s is about 168 mph, and it is set again on each frame because the controller cuts
        // the speed back to its cap. With gears 20 mph long the uncapped gear would be 8.
        EXPECT_LE(bike->currentGear, bike->maxGear);
        EXPECT_LE(bike->lastGear, bike->maxGear);
    });
    // Shows that the ceiling was really reached. The two limits above would also hold for a bike
    // that stayed in a low gear.
    EXPECT_EQ(bike->currentGear, bike->maxGear);
}

TEST_F(EngineSoundTest, TheRevBurstPlaysOncePerTakeOffAboveOneMetreAndThreeMph) {
    MotocrossController* bike = Player();
    Ride(1, 1);
    struct Jump {
        float height, speed;  // metres, m/s
        bool revs;
    };
    // A hop of a few centimetres stays below the metre; a drop from 3 m falls fast enough anyway.
    for (Jump j : {Jump{3, 8, true}, Jump{0.2f, 8, false}, Jump{3, 8, true}}) {
        Ride(1.5f, 1);  // down and rolling again
        // The flag must have cleared on the ground, or the next take-off could not rev. The third
        // jump repeats the first to show that the burst is armed again.
        ASSERT_FALSE(bike->reved);
        // Cuts off a burst still sounding from the jump before, which would otherwise be counted
        // as a start of this one.
        Rev().Stop();
        Launch(j.height, j.speed);
        int starts = 0;
        float last = 0;
        bool wasPlaying = false;
        Ride(0.7f, 1, 0, [&] {
            // A start is either silence turning into sound or the play position going backwards. A
            // position of 0.30 s followed by 0.02 s therefore counts as a second start, even
            // though the source never stopped.
            bool restarted = Rev().isPlaying() && (!wasPlaying || Rev().time() < last);
            starts += restarted ? 1 : 0;
            wasPlaying = Rev().isPlaying();
            last = Rev().time();
        });
        EXPECT_EQ(starts, j.revs ? 1 : 0) << j.height << " m at " << j.speed << " m/s";
    }
}

TEST_F(EngineSoundTest, AfterAHighJumpTheEngineScreamsThenDipsToAShareOfItsVolume) {
    MotocrossController* bike = Player();
    Ride(3, 1);
    float ridingPitch = bike->refPitch;
    Launch(8, 15);
    float peakPitch = 0;
    Ride(0.25f, 1, 0, [&] { peakPitch = std::max(peakPitch, Engine().pitch); });
    EXPECT_GT(bike->timer, 0.2f);
    EXPECT_GT(peakPitch, ridingPitch + 0.3f) << "the engine screams in the air";
    // Begins at full volume, so if no landing frame is sampled below, the value stays at 1 and the
    // test fails instead of passing unnoticed.
    float lowest = 1;
    Ride(2, 1, 0, [&] {
        // The dip belongs to the time after touchdown while the timer gathered in the air is still
        // above 0, so flying frames and frames after the recovery are not sampled.
        if (!bike->IsFlying() && bike->timer > 0) lowest = std::min(lowest, Engine().volume);
    });
    EXPECT_NEAR(lowest, 0.4f * bike->maxVol, 0.05f);
}

class SilentEngineTest : public BikeEffectsTest {
protected:
    SilentEngineTest() : BikeEffectsTest(0) {}
};

TEST_F(SilentEngineTest, AnEngineTurnedDownToNothingStaysSilentAfterAJump) {
    MotocrossController* bike = Player();
    Ride(3, 1);
    Launch(8, 15);
    float loudest = 0;
    // Keeps the loudest value of all three sources over the whole ride, so a single audible frame
    // in the air, on landing or in a crash fails the test.
    Ride(3, 1, 0, [&] { loudest = std::max({loudest, Engine().volume, Rev().volume, HitAndFall().volume}); });
    EXPECT_EQ(bike->maxVol, 0.0f);
    EXPECT_EQ(loudest, 0.0f);
}

TEST_F(EngineSoundTest, RunningTheSoundSetUpAgainRestartsEveryEngineOnIdleWithTheNewVolume) {
    Ride(4, 1);
    for (auto& r : race->allUserInfo) {
        auto* bike = r->GetComponent<MotocrossController>();
        // Each engine must have left its idle clip first, or finding the idle clip after the
        // set-up would prove nothing.
        ASSERT_NE(bike->engineSource->clip.get(), bike->engineIdleSound.get()) << r->riderId << " rides";
    }
    // The volume has to be stored before SetSound runs, because the set-up is what carries it to
    // the sources. No frame runs between the set-up and the checks, so the play position is still
    // exactly 0.
    StaticData::SetVolumeEngine(0.3f);
    race->SetSound();
    for (auto& r : race->allUserInfo) {
        auto* bike = r->GetComponent<MotocrossController>();
        AudioSource& e = *bike->engineSource;
        EXPECT_EQ(e.clip.get(), bike->engineIdleSound.get());
        EXPECT_TRUE(e.isPlaying());
        EXPECT_EQ(e.time(), 0.0f) << "started afresh";
        EXPECT_FLOAT_EQ(bike->maxVol, 0.3f);
        EXPECT_FLOAT_EQ(bike->revSource->volume, 0.3f);
        EXPECT_FLOAT_EQ(bike->hitAndFallingSource->volume, 0.3f);
        EXPECT_FALSE(bike->hitAndFallingSource->isPlaying());
    }
    Ride(2, 0);
    EXPECT_NEAR(Engine().volume, 0.3f, 0.02f) << "the idling engine settles at the new volume";
}

TEST_F(EngineSoundTest, AHitSoundsOnContactAndTheCrashPlaysTheFallAndStopsTheEngine) {
    MotocrossController* bike = Player();
    Ride(1, 1);
    Collision bump;
    // Small enough to count as a hit without breaking the bike: over a physics step of 0.02 s it
    // is a force of 5 N.
    bump.impulse = Vector3(0, 0, 0.1f);
    bike->OnCollisionEnter(bump);
    EXPECT_EQ(HitAndFall().clip.get(), bike->hitSound.get());
    EXPECT_TRUE(HitAndFall().isPlaying());
    // Moves the pitch off its normal value, so that the check for 1 below shows the crash
    // resetting it.
    HitAndFall().pitch = 1.3f;
    bike->SetupBody(true);
    EXPECT_EQ(HitAndFall().clip.get(), bike->fallingSound.get());
    EXPECT_EQ(HitAndFall().pitch, 1.0f);
    EXPECT_TRUE(HitAndFall().isPlaying());
    EXPECT_FALSE(Engine().isPlaying());
    Frames(10);
    // No frame runs between this reading and the last check, so the position can differ only if
    // one of the two calls restarted the clip.
    float fallTime = HitAndFall().time();
    bike->OnCollisionEnter(bump);
    bike->SetupBody(true);
    EXPECT_EQ(HitAndFall().clip.get(), bike->fallingSound.get()) << "no hit sound while falling";
    EXPECT_FLOAT_EQ(HitAndFall().time(), fallTime) << "a second crash call does not restart the fall";
}
