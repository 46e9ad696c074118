#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/Resources.h"
#include "platform/render/Material.h"

/// Simple world-space particles (wheel dust, boost smoke): emitted from a cone along the object's
/// +z, they rise or fall with gravity, grow and fade out. `maxParticles` caps the live count.
class ParticleSystem : public Component {
public:
    int maxParticles = 50;
    float emissionRate = 20;     // particles per second while playing
    float startLifetime = 1.2f;  // seconds
    float startSpeed = 1.5f;     // metres per second
    float startSize = 0.5f;      // metres
    float endSizeFactor = 2.5f;  // size at the end of life, relative to startSize
    Color startColor{0.62f, 0.52f, 0.40f, 0.6f};
    float gravityModifier = -0.05f;  // times 9.81, negative rises
    float coneAngle = 25;            // degrees
    float radius = 0.1f;             // metres around the origin of emission
    bool playOnAwake = true;
    bool looping = true;
    Asset<Material> material;  // built-in soft round puff when empty

    struct Particle {
        Vector3 position{0}, velocity{0};
        float age = 0, lifetime = 1, size = 1;
        Color color;
    };

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void Play();
    void Stop();  // stops emitting; live particles finish their lives
    void Clear();
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    int particleCount() const { return int(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    /// Advances the simulation by dt seconds (Update calls it with the frame time).
    void Simulate(float dt);
    Material* particleMaterial() const;
    static const std::vector<ParticleSystem*>& all();

    static constexpr auto fields() {
        return std::tuple{field("maxParticles", &ParticleSystem::maxParticles),
                          field("emissionRate", &ParticleSystem::emissionRate),
                          field("startLifetime", &ParticleSystem::startLifetime),
                          field("startSpeed", &ParticleSystem::startSpeed),
                          field("startSize", &ParticleSystem::startSize),
                          field("endSizeFactor", &ParticleSystem::endSizeFactor),
                          field("startColor", &ParticleSystem::startColor),
                          field("gravityModifier", &ParticleSystem::gravityModifier),
                          field("coneAngle", &ParticleSystem::coneAngle),
                          field("radius", &ParticleSystem::radius),
                          field("playOnAwake", &ParticleSystem::playOnAwake),
                          field("looping", &ParticleSystem::looping),
                          field("material", &ParticleSystem::material)};
    }

private:
    std::vector<Particle> particles_;
    bool playing_ = false;
    float emitDebt_ = 0;
    uint32_t seed_ = 12345;
    MaterialPtr defaultMaterial_;
    float NextRandom();
};
