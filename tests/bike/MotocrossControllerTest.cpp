/*
 * Rides bikes spawned on a small test track and checks how the controller turns input into
 * steering, motor, brake, boost and crashes. Most tests spawn a bike, start it through StartNow,
 * set input axes or the body's velocity, advance some frames and then read the controller's state.
 * Input, preferences and StaticData are shared by the whole process, so what a test sets there
 * must be in place before the frames that read it. Tests that drive a computer bike by hand switch
 * its AI component off first.
 */
#include <gtest/gtest.h>

#include "bike/MotocrossController.h"
#include "helpers/TestTrack.h"
#include "helpers/TestWorld.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "platform/Random.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "routing/MotocrossAIController.h"
#include "state/StaticData.h"

namespace {
struct Bike : WorldTest {
    TestTrack track = TestTrack::Build();
    // dValue is static and outlives the test. Left at 0.5, it would let a later test boost without
    // having asked for it.
    ~Bike() override {
        Resources::Clear();
        StaticData::dValue = 0;
    }

    struct Parts {
        GameObject* go;
        MotocrossController* c;
        MotocrossAIController* ai;
        Rigidbody* rb;
    };
    Parts Spawn(const std::string& name, int slot = 0) {
        GameObject* go = SpawnRider(track, name, slot);
        EXPECT_NE(go, nullptr);
        return {go, go->GetComponent<MotocrossController>(), go->GetComponent<MotocrossAIController>(),
                go->GetComponent<Rigidbody>()};
    }
    // Lets the bike settle on its wheels before the start signal, then waits 30 frames, which is
    // 0.5 s at 60 frames a second and longer than the greatest start delay of 0.4 s.
    void StartNow(Parts& p) {
        Frames(30);
        p.c->StartRace();
        Frames(30);  // past the start delay
        ASSERT_TRUE(p.c->isStarted);
    }
    WheelCollider* Rear(const Parts& p) { return p.c->wheelDatas[1].collider.get(); }
};
}  // namespace

TEST_F(Bike, StartsAfterItsOwnDelay) {
    // A fixed seed makes the random delays the same on each run, so the check that they differ
    // cannot fail by chance.
    Random::InitState(11);
    std::vector<Parts> bikes;
    for (int i = 0; i < 4; ++i) bikes.push_back(Spawn("bikes/Rider" + std::to_string(i + 1), i));
    Frames(10);
    for (auto& b : bikes) b.c->StartRace();
    // -1 marks a bike that has not started, and the first frame in which it is seen started is
    // kept.
    std::vector<int> startFrame(bikes.size(), -1);
    for (int f = 0; f < 40; ++f) {
        engine.Frame(1 / 60.f);
        for (size_t i = 0; i < bikes.size(); ++i)
            if (startFrame[i] < 0 && bikes[i].c->isStarted) startFrame[i] = f;
    }
    for (int f : startFrame) {
        EXPECT_GE(f, 0);
        // 0.4 s at 60 frames a second is 24 frames, plus one for the frame in which the start is
        // noticed.
        EXPECT_LE(f, 25);  // 0.4 s and a frame
    }
    // If the first and last start frames differ, the bikes do not share a single delay.
    EXPECT_NE(*std::min_element(startFrame.begin(), startFrame.end()),
              *std::max_element(startFrame.begin(), startFrame.end()));
}

TEST_F(Bike, DoesNotSteerBeforeTheFirstThrottle) {
    Parts p = Spawn("bikes/Rider0");
    StartNow(p);
    Input::SetAxis("Horizontal", 1);
    Frames(60);
    // A full second of steering input has no effect, since the throttle has not been touched since
    // the start.
    EXPECT_EQ(p.c->Angle(), 0);
    Input::SetAxis("Torque", 0.5f);
    Frames(2);
    EXPECT_GT(p.c->Angle(), 0);
    Input::SetAxis("Torque", 0);
    Input::SetAxis("Horizontal", 0);
    Frames(60);
    EXPECT_EQ(p.c->Angle(), 0);  // once ridden, it steers back
}

TEST_F(Bike, HumanBrakeCutsTheMotorButTheAIsDoesNot) {
    Parts human = Spawn("bikes/Rider0", 0);
    Parts computer = Spawn("bikes/Rider1", 1);
    // With the AI off, the Move calls below are the only requests this bike gets. Otherwise the AI
    // would overwrite them with its own.
    computer.ai->SetEnabled(false);
    StartNow(human);
    computer.c->StartRace();
    Frames(30);
    Input::SetAxis("Torque", 1);
    Input::SetAxis("Brake", 0.5f);
    for (int f = 0; f < 20; ++f) {
        // Called before each frame so that the frame's physics works with this request: full
        // throttle together with a brake request of -0.5.
        computer.c->Move(0, 1, -0.5f, 0);
        engine.Frame(1 / 60.f);
        EXPECT_EQ(human.c->currentTorque, 0);
        EXPECT_GT(computer.c->currentTorque, 0);
        EXPECT_EQ(computer.c->currentBrakeTorque, 0);  // the AI's negative request never drives the brake
    }
    EXPECT_GT(human.c->currentBrakeTorque, 0);
}

TEST_F(Bike, SpeedIsCutToTheCapInTheSameStepKeepingDirection) {
    Parts p = Spawn("bikes/Rider1");
    p.ai->SetEnabled(false);
    StartNow(p);
    // Mostly along the grid with a slight sideways part, so a cut that dropped or shrank one axis
    // by itself would show in the direction check.
    Vector3 dir = Vec3::Normalize(Vector3(1, 0, 0.05f));
    p.rb->SetVelocity(dir * 60.0f);  // 134 mph against a cap of 100
    engine.Frame(0.02f);
    Vector3 v = p.rb->velocity();
    EXPECT_LE(Vec3::Magnitude(v) * Mathf::MpsToMph, 100.5f);
    // The lower bound tells a cut to the cap from a bike that was simply stopped.
    EXPECT_GT(Vec3::Magnitude(v) * Mathf::MpsToMph, 95.0f);
    EXPECT_GT(Vec3::Dot(Vec3::Normalize(v), dir), 0.99f);
}

TEST_F(Bike, HeldByTheBrakeItStaysStill) {
    Parts p = Spawn("bikes/Rider0");
    StartNow(p);
    Vector3 start = p.go->transform()->position();
    Input::SetAxis("Brake", 1);
    Frames(600);
    EXPECT_LT(Vec3::Distance(p.go->transform()->position(), start), 0.1f);
    EXPECT_LT(p.c->currentSpeed, 0.5f);
    EXPECT_FALSE(p.c->IsFalling());
}

TEST_F(Bike, PlayerWithNoInputStaysOnTheGrid) {
    Parts p = Spawn("bikes/Rider0");
    StartNow(p);
    // Measured from the grid slot and not from the settled bike, so drift during the start wait
    // counts too. Height is left out below because the bike sinks onto its suspension.
    Vector3 start = track.grid[0]->position();
    Frames(600);
    Vector3 at = p.go->transform()->position();
    // The straight-line push of the turn-speed limit creeps it forward a little against the rolling brake.
    EXPECT_LT(Vec3::Distance(Vector3(at.x, 0, at.z), Vector3(start.x, 0, start.z)), 1.0f);
    EXPECT_GT(Vec3::Dot(p.go->transform()->forward(), Vec3::right), 0.99f);  // still facing down the grid
    EXPECT_TRUE(p.c->IsOnGround());
}

TEST_F(Bike, SchemeZeroKeepsThrottleAndBoostsOnlyWithABoostRequest) {
    // Stored before the spawn, because the controller reads the scheme when it is enabled.
    PlayerPrefs::SetInt("controller", 0);
    Parts p = Spawn("bikes/Rider0");
    StartNow(p);
    EXPECT_TRUE(p.c->IsManual);
    EXPECT_TRUE(p.ai->enabled());
    float baseSpeed = p.c->StartMaxSpeed(), baseTorque = p.c->StartTorque();
    Input::SetAxis("Boost", 1);
    // The boost axis alone must change nothing for two seconds: the throttle is held at 0.3 or
    // more, and the top speed stays at its base.
    for (int f = 0; f < 120; ++f) {
        engine.Frame(1 / 60.f);
        EXPECT_GE(p.c->Torque(), 0.3f);
        EXPECT_EQ(p.c->MaxSpeed(), baseSpeed);  // no boost request published
    }
    // Now both halves of a boost are present, the published request and the axis. Releasing the
    // axis alone is enough to bring the base values back below.
    StaticData::dValue = 0.5f;
    Input::SetAxis("Boost", 0.5f);
    Frames(2);
    EXPECT_FLOAT_EQ(p.c->MaxSpeed(), baseSpeed + 15);
    EXPECT_FLOAT_EQ(p.c->MaxTorque(), baseTorque + 350);
    EXPECT_EQ(p.c->Torque(), 1);
    EXPECT_TRUE(p.c->smoke->activeSelf());
    Input::SetAxis("Boost", 0);
    Frames(2);
    EXPECT_EQ(p.c->MaxSpeed(), baseSpeed);
    EXPECT_EQ(p.c->MaxTorque(), baseTorque);
    EXPECT_FALSE(p.c->smoke->activeSelf());
}

// Schemes 0 and 1 leave the player in manual mode with the AI helping, and 2 and 3 switch both
// off. A finished player or a computer rider gets the AI without manual mode whatever the scheme,
// and free ride takes the AI away from the player even with scheme 0.
TEST_F(Bike, ControlSchemeDecidesWhoSteers) {
    struct Case {
        bool freeRide, isAI, finished;
        int scheme;
        bool manual, aiEnabled;
    } cases[] = {
        {false, false, false, 0, true, true},   {false, false, false, 1, true, true},
        {false, false, false, 2, false, false}, {false, false, false, 3, false, false},
        {false, false, true, 3, false, true},   {false, true, false, 3, false, true},
        {true, false, false, 0, false, false},  // free ride: the player always steers himself
        {true, true, false, 0, false, true},
    };
    GameObject* state = GameObject::Create("State");
    auto* data = state->AddComponent<StaticData>();
    for (const Case& k : cases) {
        data->isFreeRide = k.freeRide;
        PlayerPrefs::SetInt("controller", k.scheme);
        Parts p = Spawn(k.isAI ? "bikes/Rider1" : "bikes/Rider0");
        // Has to be set before the object is switched off and on, since the choice of who steers
        // is made again at that moment.
        p.c->IsFinish = k.finished;
        p.go->SetActive(false);
        p.go->SetActive(true);  // enabling re-reads the scheme
        EXPECT_EQ(p.c->ControllerIndex(), k.scheme);
        EXPECT_EQ(p.c->IsManual, k.manual) << k.freeRide << k.isAI << k.finished << k.scheme;
        EXPECT_EQ(p.ai->enabled(), k.aiEnabled) << k.freeRide << k.isAI << k.finished << k.scheme;
        Destroy(p.go);
        // Destruction takes effect with the frame, so the old bike is gone before the next case
        // spawns in the same slot.
        Frames(1);
    }
}

TEST_F(Bike, VelocityIsKeptAcrossAPause) {
    Parts p = Spawn("bikes/Rider1");
    StartNow(p);
    Frames(120);
    Vector3 before = p.rb->velocity();
    // Makes sure that there is a real speed to keep; a standing bike would pass the comparison
    // below without any restoring.
    ASSERT_GT(Vec3::Magnitude(before), 3);
    p.go->SetActive(false);
    Frames(30);
    p.go->SetActive(true);
    // No frame runs after the object is enabled, so the velocity must be restored by the enabling
    // itself.
    EXPECT_LT(Vec3::Distance(p.rb->velocity(), before), 1e-3f);
}

TEST_F(Bike, NoBrakeTorqueWithTheFrontWheelInTheAir) {
    Parts p = Spawn("bikes/Rider0");
    StartNow(p);
    Input::SetAxis("Brake", 1);
    Frames(5);
    EXPECT_GT(p.c->currentBrakeTorque, 0);
    // Three frames of falling from 20 m cover only a few centimetres, so both wheels are still
    // well clear of the ground when the brake is read.
    p.go->transform()->SetPosition(p.go->transform()->position() + Vector3(0, 20, 0));
    p.rb->SetVelocity(Vec3::zero);
    Frames(3);
    EXPECT_FALSE(p.c->IsFrontWheelOnGround());
    EXPECT_EQ(p.c->currentBrakeTorque, 0);
}

TEST_F(Bike, GroundProbeKeepsItsValueWithNoGroundBelow) {
    Parts p = Spawn("bikes/Rider1");
    StartNow(p);
    p.go->transform()->SetPosition({0, 30, 0});
    p.rb->SetVelocity(Vec3::zero);
    Frames(3);
    float high = p.c->DistanceGround();
    EXPECT_GT(high, 25);
    // The ground is now beyond the probe's reach of 50 m. A reading that followed the bike would
    // be near 120, while the kept one stays near 30.
    p.go->transform()->SetPosition({0, 120, 0});
    p.rb->SetVelocity(Vec3::zero);
    Frames(3);
    EXPECT_NEAR(p.c->DistanceGround(), high, 2.0f);  // nothing within 50 m: the last reading stays
    EXPECT_TRUE(p.c->IsFlying());
}

TEST_F(Bike, HardLandingCrashesTheRiderAndASoftOneDoesNot) {
    // Under normal gravity a fall of 3 m lands at about 7.7 m/s and one of 20 m at about 20 m/s,
    // so the crash threshold must lie between those two landings.
    struct Case {
        float drop;
        bool crash;
    } cases[] = {{0.3f, false}, {3, false}, {20, true}};
    for (const Case& k : cases) {
        LogCapture log;
        Parts p = Spawn("bikes/Rider1");
        p.ai->SetEnabled(false);
        StartNow(p);
        p.go->transform()->SetPosition(p.go->transform()->position() + Vector3(0, k.drop, 0));
        p.rb->SetVelocity(Vec3::zero);
        // Falling 20 m takes about 2 s, so 3 s covers the drop and the impact.
        Frames(180);
        EXPECT_EQ(log.Contains("Crash Wheel of Rider1 with Force"), k.crash) << k.drop;
        EXPECT_EQ(p.c->IsFalling(), k.crash) << k.drop;
        Destroy(p.go);
        Frames(1);
    }
}
