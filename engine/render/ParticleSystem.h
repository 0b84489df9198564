// A particle effect: bursts and a steady emission of camera-facing quads that move with a
// start speed inside a cone around the object's +z, fall with gravity, and change size and
// colour over their life. Particles live in world space in an array sized once
// (maxParticles), so playing an effect never allocates. Simulated in Update with scaled
// time and the effect's own seeded random source, so headless runs repeat exactly.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"

#include <string>
#include <vector>

namespace engine {

class RenderSystem;
template <typename T> class RenderList;

struct Particle {
    Vec3 position{0};
    Vec3 velocity{0};
    float age = 0.0f;       // seconds
    float lifetime = 1.0f;  // seconds
    float size = 1.0f;      // start size, world units
};

struct ParticleBurst {
    float time = 0.0f;  // seconds after Play
    int count = 10;
};

class ParticleSystem : public Component {
public:
    // Settings: change before Play (maxParticles before the first enable).
    int maxParticles = 256;
    float duration = 1.0f;     // seconds of one emission cycle
    bool loop = false;
    bool playOnEnable = true;
    float emissionRate = 0.0f; // particles per second while playing
    std::vector<ParticleBurst> bursts{{0.0f, 20}};  // in ascending time
    float startLifetime = 1.0f;       // seconds
    float lifetimeRandomness = 0.2f;  // [0, 1]: fraction taken off at random
    float startSpeed = 4.0f;          // world units per second
    float speedRandomness = 0.3f;
    float startSize = 0.3f;
    float spreadAngle = 30.0f;        // half angle of the emission cone, degrees
    float emitRadius = 0.0f;          // particles start this far from the centre at most
    Vec3 gravity{0, -9.81f, 0};       // world units per second squared
    float drag = 0.0f;                // velocity lost per second, fraction
    float sizeOverLifeEnd = 0.0f;     // size multiplier at the end of life (1 at birth)
    Color startColor = Color::White();
    Color endColor = Color(1, 1, 1, 0);
    bool additive = true;
    std::string texture;              // "" for the round soft dot
    uint64_t seed = 0;                // 0: seeded from the object's handle; else applied at Play

    void Play();
    void Stop(bool clear = false);  // stops emitting; live particles finish unless clear
    void Clear();
    void Emit(int count);
    bool IsPlaying() const { return m_Playing; }
    // True while emitting or while particles are alive.
    bool IsAlive() const { return m_Playing || !m_Particles.empty(); }
    int ParticleCount() const { return int(m_Particles.size()); }
    const std::vector<Particle>& Particles() const { return m_Particles; }
    // Advances the simulation (Update calls it with the frame's scaled delta).
    void Simulate(float dt);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    friend class RenderList<ParticleSystem>;
    friend class RenderSystem;
    void EmitOne();

    std::vector<Particle> m_Particles;
    Random m_Random;
    uint64_t m_SeededWith = 0;
    float m_Time = 0.0f;
    float m_EmitDebt = 0.0f;
    size_t m_NextBurst = 0;
    bool m_Playing = false;
    RenderSystem* m_System = nullptr;
    int m_RenderSlot = -1;
};

}  // namespace engine
