// Skid marks and wheel dust from a real bike sliding on the test circuit.
#include "bike/BikeEffectsFixture.h"
#include "bike/SkidMotocross.h"
#include "bike/WheelSkid.h"
#include "platform/render/ParticleSystem.h"
#include "state/QualityManager.h"

class WheelSkidTest : public BikeEffectsTest {
protected:
    // The rear wheel is the second entry of wheelSkid. Both helpers dereference without a check,
    // so they need a player whose emitters and dust are set.
    WheelSkid& RearSkid() const { return *Player()->wheelSkid[1]; }
    ParticleSystem& RearDust() const { return *RearSkid().dust; }
    /// Throws the bike sideways across the dirt, as a slide out of a berm would.
    void Slide() {
        Transform* t = Player()->transform();
        // Replaces the whole velocity, so repeated calls from Ride's callback keep the slide going
        // against the tyres' grip. With 6 sideways and 12 forward the bike travels about 27
        // degrees off its heading.
        Body()->SetVelocity(t->right() * 6.0f + t->forward() * 12.0f);
    }
};

TEST_F(WheelSkidTest, TheRaceManagerHandsTheTracksRendererToEveryWheel) {
    for (auto& r : race->allUserInfo) {
        auto* bike = r->GetComponent<MotocrossController>();
        ASSERT_EQ(bike->wheelSkid.size(), 2u);
        // All wheels share the one marks object, whose count the tests below read.
        for (auto& emitter : bike->wheelSkid) EXPECT_EQ(emitter->skidmarksController.get(), marks);
    }
}

TEST_F(WheelSkidTest, SlidingLaysMarksAndAWheelThatLiftsStartsANewStrip) {
    QualityManager::Instance()->SetQuality(4);
    Ride(1, 1);
    // Counted after a second of riding, so marks laid while getting under way do not pass for
    // marks of the slide.
    int before = marks->markCount();
    float strongest = 0;
    Ride(0.5f, 1, 0, [&] {
        Slide();
        strongest = std::max(strongest, RearSkid().intensity());
    });
    EXPECT_GT(marks->markCount(), before + 5);
    EXPECT_GT(strongest, 0.5f);
    EXPECT_GE(RearSkid().lastSkid(), 0) << "the strip goes on";
    Launch(3, 10);
    Ride(0.4f, 1, 0, [&] {
        for (auto& emitter : Player()->wheelSkid)
            EXPECT_EQ(emitter->lastSkid(), -1) << "in the air the strip ends";
    });
    int landed = marks->markCount();
    bool continued = false;
    Ride(1.5f, 1, 0, [&] {
        // On a level bike the slide velocity has no vertical part, so setting it in the air would
        // cancel the fall; it waits for the ground.
        if (Player()->IsOnGround()) Slide();
        // One sample with a live strip is enough, since the strip may end again before the ride
        // does.
        continued = continued || RearSkid().lastSkid() >= 0;
    });
    EXPECT_TRUE(continued) << "a new strip after landing";
    EXPECT_GT(marks->markCount(), landed);
    EXPECT_TRUE(marks->enabled());
}

TEST_F(WheelSkidTest, WheelDustStaysWithinTheQualityLimitAndStopsInTheAirAndWhenTurnedOff) {
    struct Level {
        int index;
        int limit;
    };
    for (Level level : {Level{1, 4}, Level{3, 12}, Level{5, 30}}) {
        QualityManager::Instance()->SetQuality(level.index);
        ASSERT_EQ(QualityManager::Instance()->GetMaxWheelEffect(), level.limit);
        bool dusted = false;
        Ride(0.6f, 1, 0, [&] {
            Slide();
            dusted = dusted || RearDust().isPlaying();
            EXPECT_LE(RearDust().maxParticles, level.limit);
            EXPECT_LE(RearDust().particleCount(), level.limit);
        });
        EXPECT_TRUE(dusted) << "level " << level.index;
        // Half the limit is the least that counts as a fast slide: 2, 6 and 15 for the three
        // levels.
        EXPECT_GE(RearDust().maxParticles, level.limit / 2) << "a fast slide raises dust";
    }
    Launch(3, 10);
    Ride(0.1f, 1);
    EXPECT_FALSE(RearDust().isPlaying()) << "no dust from a wheel in the air";
    Ride(1.5f, 1);
    // The lowest level turns dust and marks off mid-race: the dust stops at once.
    Ride(0.3f, 1, 0, [&] { Slide(); });
    // Without dust playing here, finding it stopped after the quality change would prove nothing.
    ASSERT_TRUE(RearDust().isPlaying());
    QualityManager::Instance()->SetQuality(0);
    // The slide goes on after the change, so the dust can only have stopped because of the quality
    // level.
    Ride(0.1f, 1, 0, [&] { Slide(); });
    EXPECT_FALSE(RearDust().isPlaying());
    EXPECT_FALSE(marks->enabled());
    // Taken once the level has changed, so 0.3 s more of sliding must leave the count exactly as
    // it is.
    int count = marks->markCount();
    Ride(0.3f, 1, 0, [&] { Slide(); });
    EXPECT_EQ(marks->markCount(), count);
}

TEST_F(WheelSkidTest, TheSkidEffectFollowsTheRearWheelOnlyOnTheGround) {
    auto* skid = Player()->GetComponent<SkidMotocross>();
    ASSERT_NE(skid, nullptr);
    ASSERT_TRUE(skid->skid && skid->targetWheel);
    Ride(1, 1);
    EXPECT_TRUE(skid->skid->activeSelf());
    // Compared in local coordinates: the effect sits at the wheel's local position plus the
    // offset.
    EXPECT_NEAR(Vec3::Distance(skid->skid->transform()->localPosition(),
                               skid->targetWheel->localPosition() + skid->offset),
                0, 1e-5f);
    Launch(3, 10);
    Ride(0.1f, 1);
    EXPECT_FALSE(skid->skid->activeSelf());
    Ride(1.5f, 1);
    EXPECT_TRUE(skid->skid->activeSelf());
}
