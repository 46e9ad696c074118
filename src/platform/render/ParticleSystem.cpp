/*
 * Moves particles in world space and holds them for drawing. Each frame Update calls Simulate,
 * which ages and moves the live ones, removes the expired, applies the cap and only then emits, so
 * a new particle first moves on the next step. Play and Stop switch the emission alone.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/TypeRegistry.h"

namespace {
const bool registered = RegisterComponent<ParticleSystem>("ParticleSystem");
}  // namespace

void ParticleSystem::Awake() {
    // The lowest bit is set because a zero seed would make NextRandom return zero forever.
    seed_ = uint32_t(GetInstanceID() * 2654435761u) | 1u;
    if (playOnAwake) Play();
}

void ParticleSystem::OnEnable() { EnabledComponents::Enable(this); }

void ParticleSystem::OnDisable() { EnabledComponents::Disable(this); }

const std::vector<ParticleSystem*>& ParticleSystem::all() {
    return EnabledComponents::InCurrentWorld<ParticleSystem>();
}

// Visual noise only: a private generator keeps the game's seeded random sequence untouched.
float ParticleSystem::NextRandom() {
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    // 24 bits fit a float exactly, so the result can be 0 but stays below 1.
    return float(seed_ & 0xffffff) / float(0x1000000);
}

void ParticleSystem::Play() { playing_ = true; }

void ParticleSystem::Stop() {
    playing_ = false;
    emitDebt_ = 0;
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
    Transform* t = transform();
    Vector3 origin = t->position();
    Quaternion rot = t->rotation();
    for (int i = 0; i < count && int(particles_.size()) < maxParticles; ++i) {
        // The square root spreads directions evenly over the cone's cross-section instead of
        // crowding its axis. The same angle places the particle below, so it flies outward from
        // where it starts.
        float spread = std::tan(coneAngle * Mathf::Deg2Rad) * std::sqrt(NextRandom());
        float angle = NextRandom() * 2 * Mathf::PI;
        Vector3 dir = Vec3::Normalize(Vector3(std::cos(angle) * spread, std::sin(angle) * spread, 1));
        Particle p;
        float r = radius * std::sqrt(NextRandom());
        p.position = origin + rot * Vector3(std::cos(angle) * r, std::sin(angle) * r, 0);
        p.velocity = rot * dir * (startSpeed * (0.75f + 0.5f * NextRandom()));
        p.lifetime = std::max(0.05f, startLifetime * (0.8f + 0.4f * NextRandom()));
        p.size = startSize * (0.8f + 0.4f * NextRandom());
        p.color = startColor;
        particles_.push_back(p);
    }
}

void ParticleSystem::Update() {
    // Particles are only ever seen: an undrawn world (a headless race) does not move them.
    if (const Engine* world = Engine::Current(); world && !world->drawn()) return;
    Simulate(Time::deltaTime());
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    Vector3 gravity(0, -9.81f * gravityModifier, 0);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        // Dividing keeps the factor above zero however long the step; at 0.1 s it is 1 / 1.15,
        // about 0.87.
        p.velocity *= 1.0f / (1.0f + 1.5f * dt);  // air drag
        p.position += p.velocity * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
    // A lowered cap takes effect at once.
    if (int(particles_.size()) > std::max(0, maxParticles))
        particles_.resize(size_t(std::max(0, maxParticles)));
    if (!playing_) return;
    emitDebt_ += emissionRate * dt;
    // The fraction is carried over: at 20 per second and steps of 0.016 s each adds 0.32, so the
    // fourth reaches 1.28, emits one and keeps 0.28.
    int n = int(emitDebt_);
    emitDebt_ -= float(n);
    Emit(n);
    if (!looping && particles_.empty() && n == 0 && emissionRate <= 0) playing_ = false;
}

Material* ParticleSystem::particleMaterial() const {
    if (material) return material.get();
    if (!defaultMaterial_) {
        auto m = std::make_shared<Material>();
        m->name = "Particle";
        m->shader = "Particle";
        m->renderQueue = 3000;
        const_cast<ParticleSystem*>(this)->defaultMaterial_ = m;
    }
    return defaultMaterial_.get();
}
