/*
 * Steps a small engine world by fixed 1/60 s frames and checks the particle count and positions,
 * with no renderer set up. Each test builds its own Engine, so no particles carry over.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/render/ParticleSystem.h"

TEST(ParticleSystemTest, LiveParticlesNeverExceedTheMaximumCount) {
    Engine engine;
    auto* ps = engine.CreateObject("Dust")->AddComponent<ParticleSystem>();
    ps->emissionRate = 500;
    ps->startLifetime = 5;
    ps->maxParticles = 12;
    // One second at 500 a second would give about 500 particles, none yet past its 5 s lifetime,
    // so only the cap can hold the count at 12.
    for (int i = 0; i < 60; ++i) engine.Frame(1 / 60.0f);
    EXPECT_EQ(ps->particleCount(), 12);
    ps->maxParticles = 3;  // a quality level lowering the cap mid-race
    engine.Frame(1 / 60.0f);
    EXPECT_EQ(ps->particleCount(), 3);
    ps->maxParticles = 0;
    engine.Frame(1 / 60.0f);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST(ParticleSystemTest, StoppedSystemEmitsNoMoreAndItsParticlesDie) {
    Engine engine;
    auto* ps = engine.CreateObject("Dust")->AddComponent<ParticleSystem>();
    ps->emissionRate = 60;
    ps->startLifetime = 0.5f;
    // A third of a second is shorter than the 0.5 s lifetime, so the first particles are still
    // alive.
    for (int i = 0; i < 20; ++i) engine.Frame(1 / 60.0f);
    EXPECT_GT(ps->particleCount(), 0);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    // One second is twice the lifetime, enough for the last particle emitted to die.
    for (int i = 0; i < 60; ++i) engine.Frame(1 / 60.0f);
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Play();
    for (int i = 0; i < 10; ++i) engine.Frame(1 / 60.0f);
    EXPECT_GT(ps->particleCount(), 0);
}

TEST(ParticleSystemTest, ParticlesLeaveAlongTheEmittersForward) {
    Engine engine;
    GameObject* go = engine.CreateObject("Dust");
    go->transform()->SetEulerAngles({0, 90, 0});  // forward is +x
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->Stop();  // only the particles emitted below
    // Without gravity, cone or radius, only the start speed along forward moves the particles.
    ps->gravityModifier = 0;
    ps->coneAngle = 0;
    ps->radius = 0;
    ps->Emit(5);
    ps->Simulate(0.5f);
    for (const auto& p : ps->particles()) {
        EXPECT_GT(p.position.x, 0.2f);
        EXPECT_NEAR(p.position.z, 0, 0.05f);
    }
}
