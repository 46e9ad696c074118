/*
 * Rides a two-wheeled test bike through the physics world and checks the wheels' suspension, grip,
 * motor, brake and steering from outside. The tests share a pattern: build an Engine and usually a
 * ground, add the bike, let it settle for some steps, then set torques or steering and step again
 * while watching speed, contact force and position. Fifty steps make one second. At rest each
 * wheel carries 90 kg, so 90 * 9.81, about 883 N, is the load many tests compare with. Further
 * tests cover the friction curve, repeatability and different kinds of ground.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "PhysicsTestScene.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/TerrainCollider.h"
#include "state/GameLayers.h"

using namespace physics_test;

namespace {
// A wheel without contact adds nothing, so the result is 0 with the whole bike in the air and the
// function can be called after any step.
float MaxForce(const TestBike& b) {
    WheelHit f, r;
    float m = 0;
    if (b.front->GetGroundHit(f)) m = std::max(m, f.force);
    if (b.rear->GetGroundHit(r)) m = std::max(m, r.force);
    return m;
}
}  // namespace

TEST(WheelCollider, SettlesAtRestOnFlatGroundWithoutDrift) {
    Engine engine;
    Ground(engine);
    TestBike bike = MakeBike(engine);
    // Two seconds for the suspension to settle, so that the drop onto the springs does not count
    // as drift below.
    Step(engine, 100);
    EXPECT_NEAR(bike.front->sprungMass(), 90, 0.5f);
    EXPECT_NEAR(bike.rear->sprungMass(), 90, 0.5f);
    Vector3 start = bike.position();
    float maxSpeed = 0, minForce = 1e9f, maxForceSeen = 0;
    for (int i = 0; i < 500; ++i) {  // 10 s
        Step(engine);
        maxSpeed = std::max(maxSpeed, glm::length(bike.rb->velocity()));
        // Extremes are kept over every step and both wheels, so a jitter that happens to end near
        // the right load still fails.
        for (WheelCollider* w : {bike.front, bike.rear}) {
            WheelHit hit;
            ASSERT_TRUE(w->GetGroundHit(hit));
            minForce = std::min(minForce, hit.force);
            maxForceSeen = std::max(maxForceSeen, hit.force);
        }
    }
    EXPECT_LT(glm::length(bike.position() - start), 1e-3f);
    EXPECT_LT(maxSpeed, 1e-3f);
    // Each wheel carries its share of the weight, the suspension at its target.
    EXPECT_NEAR(minForce, 90 * 9.81f, 10);
    EXPECT_NEAR(maxForceSeen, 90 * 9.81f, 10);
    EXPECT_NEAR(bike.front->compression(), 0.15f, 0.01f);
    EXPECT_TRUE(bike.front->isGrounded());
    EXPECT_NEAR(bike.rear->rpm(), 0, 1);

    WheelHit hit;
    ASSERT_TRUE(bike.rear->GetGroundHit(hit));
    EXPECT_NEAR(hit.point.y, 0, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
    EXPECT_NEAR(hit.forwardDir.z, 1, 1e-4f);
    // Only the axis is checked; either sign of the sideways direction is accepted.
    EXPECT_NEAR(std::fabs(hit.sidewaysDir.x), 1, 1e-4f);
    EXPECT_EQ(hit.collider->gameObject()->name, "Ground");
    Vector3 pose;
    Quaternion rot;
    bike.front->GetWorldPose(pose, rot);
    EXPECT_NEAR(pose.y, 0.35f, 0.01f);  // the visual wheel touches the ground
    EXPECT_NEAR(pose.z, 0.65f, 0.01f);
}

TEST(WheelCollider, AcceleratesUnderRearTorqueAndStopsUnderBrake) {
    Engine engine;
    // The ground is 2000 long so that the bike cannot run off it while accelerating and braking.
    Ground(engine, 0, Vector3(40, 2, 2000));
    TestBike bike = MakeBike(engine);
    Step(engine, 50);
    bike.rear->motorTorque = 1500;
    float previous = 0;
    // Each second must add more than 1 to the speed of the second before, which catches a wheel
    // that only spins in place after the start.
    for (int s = 1; s <= 3; ++s) {
        Step(engine, 50);
        EXPECT_GT(bike.speed(), previous + 1) << s << " s";
        previous = bike.speed();
    }
    EXPECT_GT(bike.speed(), 6);
    EXPECT_GT(bike.rear->rpm(), 0);
    WheelHit hit;
    ASSERT_TRUE(bike.rear->GetGroundHit(hit));
    EXPECT_LT(hit.forwardSlip, 0);  // driving: the tyre turns faster than the ground passes

    bike.rear->motorTorque = 0;
    bike.front->brakeTorque = bike.rear->brakeTorque = 3000;
    int steps = 0;
    // The cap of 500 steps ends the loop if the bike never stops; the check after it then fails,
    // as it allows only 250, or five seconds.
    while (std::fabs(bike.speed()) > 0.01f && steps < 500) {
        Step(engine);
        ++steps;
    }
    EXPECT_LT(steps, 250);
    // The pitch rebound of the stop dies out, then it holds still without oscillating.
    float rebound = 0;
    for (int i = 0; i < 50; ++i) {
        Step(engine);
        rebound = std::max(rebound, std::fabs(bike.speed()));
    }
    EXPECT_LT(rebound, 0.2f);
    float maxSpeed = 0;
    float z0 = bike.position().z;
    // Measured only after the one-second rebound window, so the limit here can be far tighter:
    // 0.001 against 0.2.
    for (int i = 0; i < 150; ++i) {
        Step(engine);
        maxSpeed = std::max(maxSpeed, std::fabs(bike.speed()));
    }
    EXPECT_LT(maxSpeed, 1e-3f);
    EXPECT_NEAR(bike.position().z, z0, 1e-3f);
    EXPECT_NEAR(bike.rear->rpm(), 0, 0.5f);
}

TEST(WheelCollider, HoldsOnASlopeWithTheBrakeOnAndRollsWithout) {
    Engine engine;
    Ground(engine, -15);  // rises toward +z
    // The bike gets the same -15 degrees as the ground, so both wheels meet the slope together.
    TestBike bike = MakeBike(engine, 0, -15);
    bike.front->brakeTorque = bike.rear->brakeTorque = 3000;
    Step(engine, 100);
    Vector3 start = bike.position();
    float maxSpeed = 0;
    for (int i = 0; i < 250; ++i) {
        Step(engine);
        maxSpeed = std::max(maxSpeed, glm::length(bike.rb->velocity()));
    }
    EXPECT_LT(glm::length(bike.position() - start), 2e-3f);
    EXPECT_LT(maxSpeed, 2e-3f);
    // Gravity along a 15 degree slope is 9.81 * sin 15, about 2.5 m/s², so two seconds of free
    // rolling could reach about 5 m/s. The limit of 1 leaves ample room for losses; the sign is
    // negative because the slope rises toward +z.
    bike.front->brakeTorque = bike.rear->brakeTorque = 0;
    Step(engine, 100);
    EXPECT_LT(bike.speed(), -1);  // rolls back down
}

TEST(WheelCollider, HardLandingGivesAForceSpikeFarAboveTheRestingLoad) {
    Engine engine;
    Ground(engine);
    TestBike bike = MakeBike(engine, 3);
    float peak = 0;
    bool wasAirborne = false;
    // The force is sampled after each step because a landing spike can be over within a few of
    // them. Both wheels must be off the ground in the same step to count as airborne, which proves
    // that the bike really fell.
    for (int i = 0; i < 150; ++i) {
        Step(engine);
        if (!bike.front->isGrounded() && !bike.rear->isGrounded()) wasAirborne = true;
        peak = std::max(peak, MaxForce(bike));
    }
    EXPECT_TRUE(wasAirborne);
    const float resting = 90 * 9.81f;
    EXPECT_GT(peak, 5 * resting);
    EXPECT_GT(peak, 14000);                    // enough for the game's crash threshold
    EXPECT_NEAR(MaxForce(bike), resting, 20);  // settled again
}

TEST(WheelCollider, SteeredWheelTurnsTheBike) {
    Engine engine;
    Ground(engine);
    TestBike bike = MakeBike(engine);
    // Upright and level, free to yaw.
    bike.rb->constraints = RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ;
    bike.rb->SetVelocity(Vector3(0, 0, 8));
    Step(engine, 10);
    bike.front->steerAngle = 15;
    bike.rear->motorTorque = 200;
    Step(engine, 50);
    EXPECT_GT(bike.position().x, 1);  // positive steer turns right (+x)
    EXPECT_GT(Quat::EulerAngles(bike.rb->rotation()).y, 10);
    WheelHit hit;
    ASSERT_TRUE(bike.front->GetGroundHit(hit));
    // Passing 0.1 needs the wheel to point about 6 degrees or more away from +z.
    EXPECT_GT(hit.forwardDir.x, 0.1f);
}

TEST(WheelCollider, WheelsIgnoreTriggersAndTheirOwnBodyAndFollowLayers) {
    Engine engine;
    Ground(engine);
    GameObject* sensor = engine.CreateObject("Sensor");
    auto* box = sensor->AddComponent<BoxCollider>();
    box->isTrigger = true;
    // Large enough to enclose the bike's contact points, so a wheel that did not skip triggers
    // would report the sensor instead of the ground.
    box->size = Vector3(10, 2, 10);
    TestBike bike = MakeBike(engine);
    Step(engine, 100);
    WheelHit hit;
    ASSERT_TRUE(bike.rear->GetGroundHit(hit));
    EXPECT_EQ(hit.collider->gameObject()->name, "Ground");
    Physics::IgnoreLayerCollision(Layers::Wheel, Layers::Ground);
    // One step is enough for the wheels to pick up the new layer rule; the contact from the step
    // before must not linger.
    Step(engine);
    EXPECT_FALSE(bike.rear->isGrounded());
    EXPECT_FALSE(bike.rear->GetGroundHit(hit));
}

TEST(WheelCollider, SphereCastWheelRestsLikeTheRayWheel) {
    Engine engine;
    Ground(engine);
    TestBike bike = MakeBike(engine);
    // Set before the first step, so the whole settling runs on sphere casts. The expected
    // compression and load are the ones the ray wheel has to meet.
    bike.front->sphereCast = bike.rear->sphereCast = true;
    Step(engine, 200);
    EXPECT_NEAR(bike.front->compression(), 0.15f, 0.01f);
    EXPECT_NEAR(MaxForce(bike), 90 * 9.81f, 10);
}

TEST(WheelCollider, AirborneWheelSpinIsLimitedAndBrakeStopsIt) {
    Engine engine;
    // There is no ground at all and gravity is turned off next, so nothing but motor, brake and
    // the rpm limit acts on the wheel's spin.
    TestBike bike = MakeBike(engine, 500);
    bike.rb->useGravity = false;
    bike.rear->motorTorque = 5000;
    Step(engine, 100);
    EXPECT_FALSE(bike.rear->isGrounded());
    EXPECT_NEAR(bike.rear->rpm(), bike.rear->maxRpm, 1);
    bike.rear->motorTorque = 0;
    bike.rear->brakeTorque = 50000;
    Step(engine);
    // The comparison is exact: an oversized brake must end at zero within one step, not overshoot
    // into reverse.
    EXPECT_EQ(bike.rear->rpm(), 0);
    Step(engine);
    EXPECT_EQ(bike.rear->rpm(), 0);  // never reversed
}

TEST(WheelCollider, FrictionCurvePassesItsPoints) {
    // The first pair is the peak, the second the level after it, and the last number multiplies
    // both: 1 * 2 = 2 at slip 0.4 and 0.5 * 2 = 1 from 0.8 on. The sign of the slip does not
    // matter.
    WheelFrictionCurve c{0.4f, 1, 0.8f, 0.5f, 2};
    EXPECT_FLOAT_EQ(c.Evaluate(0), 0);
    EXPECT_FLOAT_EQ(c.Evaluate(0.4f), 2);
    EXPECT_FLOAT_EQ(c.Evaluate(-0.4f), 2);
    EXPECT_FLOAT_EQ(c.Evaluate(0.8f), 1);
    EXPECT_FLOAT_EQ(c.Evaluate(5), 1);
    EXPECT_GT(c.Evaluate(0.2f), 0);
    EXPECT_LT(c.Evaluate(0.2f), 2);
    EXPECT_LT(c.Evaluate(0.6f), 2);
    EXPECT_GT(c.Evaluate(0.6f), 1);
}

TEST(WheelCollider, CopiedBikeRidesLikeTheOriginal) {
    Engine engine;
    Ground(engine, 0, Vector3(200, 2, 2000));
    TestBike bike = MakeBike(engine);
    // Changed before copying, and on different wheels, so the checks show both that settings are
    // carried over and that the wheels come back front first.
    bike.rear->forwardFriction.stiffness = 1.5f;
    bike.front->suspensionSpring.spring = 40000;
    // Ten units to the side, so the two bikes ride next to each other without touching.
    GameObject* copy = engine.Instantiate(bike.root(), Vector3(10, 0.6f, 0), Quat::Identity());
    auto wheels = copy->GetComponentsInChildren<WheelCollider>();
    ASSERT_EQ(wheels.size(), 2u);
    EXPECT_EQ(wheels[0]->suspensionSpring.spring, 40000);
    EXPECT_EQ(wheels[1]->forwardFriction.stiffness, 1.5f);
    Step(engine, 50);
    bike.rear->motorTorque = wheels[1]->motorTorque = 1000;
    Step(engine, 100);
    Rigidbody* crb = copy->GetComponent<Rigidbody>();
    EXPECT_GT(bike.speed(), 3);
    EXPECT_NEAR(crb->velocity().z, bike.speed(), 0.01f * bike.speed());
    EXPECT_NEAR(copy->transform()->position().x, 10, 1e-3f);
}

namespace {
// Holds nothing but floats, because the determinism test compares it with memcmp. A member of
// another size could bring padding bytes, whose content is not defined, and make equal runs
// differ.
struct RunResult {
    Vector3 position, velocity, angular;
    Quaternion rotation;
    float rpm, force;
};

// Builds a square of 40 by 40 cells, 200 wide, reaching from z = -20 to 180, so there is track
// behind the start and a long way ahead. The bumps rise and fall by at most 0.3.
MeshPtr BumpyTrack() {
    auto m = std::make_shared<Mesh>();
    const int n = 40;
    const float cell = 5;
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x) {
            float px = (float(x) - n / 2) * cell, pz = (float(z) - 4) * cell;
            m->vertices.push_back(Vector3(px, 0.3f * std::sin(pz * 0.3f) * std::cos(px * 0.2f), pz));
        }
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            // A row holds n + 1 = 41 vertices, so cell x = 1, z = 0 has corners 1, 2, 42 and 43.
            // The order a, c, b makes the normals point up, toward the bike.
            uint32_t a = uint32_t(z * (n + 1) + x), b = a + 1, c = a + uint32_t(n + 1), d = c + 1;
            m->triangles().insert(m->triangles().end(), {a, c, b, b, c, d});
        }
    return m;
}

RunResult RunScene() {
    Engine engine;
    GameObject* track = engine.CreateObject("Track");
    track->layer = Layers::Ground;
    track->AddComponent<MeshCollider>()->sharedMesh = BumpyTrack();
    TestBike bike = MakeBike(engine, 0.5f);
    bike.rb->constraints = RigidbodyConstraints::FreezeRotationZ;
    Rigidbody* ball = Ball(engine, Vector3(0.5f, 4, 6), 0.4f, 20);
    (void)ball;
    // Inputs depend on the step number alone, not on a clock or random numbers, so two runs get
    // the same commands. The motor pulls for 150 steps, the bike coasts, and the front brake comes
    // on after step 220, with the steering swinging throughout.
    for (int i = 0; i < 300; ++i) {
        bike.rear->motorTorque = i < 150 ? 1200.0f : 0.0f;
        bike.front->steerAngle = 10 * std::sin(float(i) * 0.05f);
        bike.front->brakeTorque = i > 220 ? 2000.0f : 0.0f;
        Step(engine);
    }
    WheelHit hit;
    bike.rear->GetGroundHit(hit);
    return {bike.position(),     bike.rb->velocity(), bike.rb->angularVelocity(),
            bike.rb->rotation(), bike.rear->rpm(),    hit.force};
}
}  // namespace

TEST(PhysicsDeterminism, SameSceneTwiceGivesBitIdenticalResults) {
    RunResult a = RunScene(), b = RunScene();
    EXPECT_GT(glm::length(a.position), 3);  // it went somewhere
    EXPECT_EQ(std::memcmp(&a, &b, sizeof(RunResult)), 0)
        << a.position.x << " " << a.position.z << " vs " << b.position.x << " " << b.position.z;
}

TEST(WheelCollider, GameSizedTorquesStayFiniteAndSane) {
    Engine engine;
    Ground(engine, 0, Vector3(40, 2, 4000));
    TestBike bike = MakeBike(engine);
    Step(engine, 50);
    bike.rear->motorTorque = 5000;  // the bike's torque at standstill
    float maxRpm = 0;
    for (int i = 0; i < 150; ++i) {
        Step(engine);
        maxRpm = std::max(maxRpm, std::fabs(bike.rear->rpm()));
        // Checked in each step so the test stops at the first bad value instead of carrying it on.
        ASSERT_TRUE(std::isfinite(bike.speed()));
    }
    EXPECT_GT(bike.speed(), 10);
    EXPECT_LE(maxRpm, bike.rear->maxRpm + 1);
    // Full brake of the bike (50 000 N m on both) from speed: stops, stays on its wheels.
    bike.rear->motorTorque = 0;
    bike.front->brakeTorque = bike.rear->brakeTorque = 50000;
    for (int i = 0; i < 250; ++i) {
        Step(engine);
        ASSERT_TRUE(std::isfinite(bike.speed()));
    }
    EXPECT_LT(std::fabs(bike.speed()), 0.01f);
    EXPECT_TRUE(bike.front->isGrounded());
    EXPECT_TRUE(bike.rear->isGrounded());
    // The up vector keeps 0.95 of its height up to a tilt of about 18 degrees, so a bike that
    // pitched over fails.
    EXPECT_GT((bike.rb->rotation() * Vec3::up).y, 0.95f);
    // Motor and brake together (the computer driver may ask for both): the brake wins.
    bike.rear->motorTorque = 5000;
    Step(engine, 50);
    EXPECT_LT(std::fabs(bike.speed()), 0.05f);
}

class WheelGroundKinds : public ::testing::TestWithParam<int> {};

// Each branch makes a flat ground 100 by 100 around the origin with its surface at y = 0, so the
// same load and compression are expected whatever the collider.
TEST_P(WheelGroundKinds, BikeRestsOnBoxMeshAndTerrainAlike) {
    Engine engine;
    GameObject* ground = engine.CreateObject("Ground");
    ground->layer = Layers::Ground;
    if (GetParam() == 0) {
        auto* box = ground->AddComponent<BoxCollider>();
        box->size = Vector3(100, 2, 100);
        // Half of the height of 2 lies above the centre, so -1 brings the top to y = 0.
        box->center = Vector3(0, -1, 0);
    } else if (GetParam() == 1) {
        auto m = std::make_shared<Mesh>();
        for (int z = 0; z <= 20; ++z)
            for (int x = 0; x <= 20; ++x)
                m->vertices.push_back(Vector3(float(x) * 5 - 50, 0, float(z) * 5 - 50));
        for (int z = 0; z < 20; ++z)
            for (int x = 0; x < 20; ++x) {
                uint32_t a = uint32_t(z * 21 + x), b = a + 1, c = a + 21, d = c + 1;
                m->triangles().insert(m->triangles().end(), {a, c, b, b, c, d});
            }
        ground->AddComponent<MeshCollider>()->sharedMesh = m;
    } else {
        auto* t = ground->AddComponent<TerrainCollider>();
        t->columns = t->rows = 65;
        t->size = Vector3(100, 0, 100);
        t->heights.assign(65 * 65, 0.0f);
        // The terrain extends from its object's position toward +x and +z, so it is moved back by
        // half its size to centre it.
        ground->transform()->SetPosition(Vector3(-50, 0, -50));
    }
    TestBike bike = MakeBike(engine, 0.2f);
    Step(engine, 150);
    EXPECT_NEAR(MaxForce(bike), 90 * 9.81f, 10);
    EXPECT_NEAR(bike.front->compression(), 0.15f, 0.01f);
    Vector3 p = bike.position();
    Step(engine, 100);
    EXPECT_LT(glm::length(bike.position() - p), 1e-3f);
}

// 0 is the box, 1 the mesh and any other value the terrain, so a new kind of ground needs its own
// branch as well as a value here.
INSTANTIATE_TEST_SUITE_P(Grounds, WheelGroundKinds, ::testing::Values(0, 1, 2));
