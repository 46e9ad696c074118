/*
 * Drops a sphere for 50 frames of 0.02 s; one second of free fall gives about -9.81 m/s and 4.9 m.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

TEST(PhysicsSmoke, SphereFalls) {
    Engine engine;
    GameObject* ball = engine.CreateObject("Ball");
    ball->AddComponent<SphereCollider>();
    auto* rb = ball->AddComponent<Rigidbody>();
    for (int i = 0; i < 50; ++i) engine.Frame(0.02f);
    EXPECT_LT(rb->velocity().y, -9.0f);
    EXPECT_LT(ball->transform()->position().y, -4.0f);
}
