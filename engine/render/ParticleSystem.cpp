/*
 * Runs an effect's life: Play resets the clock and burst position, Simulate moves the live
 * particles and then emits new ones, and EmitOne draws each start from the random source. New
 * particles join after the move loop, so they first move in the next step. The order of random
 * draws shapes a seeded effect, so adding or moving one changes its look.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void ParticleSystem::Awake() {
    m_Particles.reserve(size_t(std::max(1, maxParticles)));
    m_Random.Seed(seed ? seed : 0x9E3779B97F4A7C15ull ^ Handle().index);
    m_SeededWith = seed;
}

void ParticleSystem::OnEnable() {
    m_System = GetWorld().GetSystem<RenderSystem>();
    if (m_System) m_System->Register(*this);
    if (playOnEnable) Play();
}

void ParticleSystem::OnDisable() {
    if (m_System) m_System->Unregister(*this);
    Stop(true);
}

void ParticleSystem::Play() {
    if (m_Particles.capacity() < size_t(maxParticles)) m_Particles.reserve(size_t(maxParticles));
    if (seed && seed != m_SeededWith) {  // a seed set after creation takes effect here
        m_Random.Seed(seed);
        m_SeededWith = seed;
    }
    m_Playing = true;
    m_Time = 0.0f;
    m_EmitDebt = 0.0f;
    m_NextBurst = 0;
    // Bursts at time 0 go off at once, so a one-shot effect shows in the frame it starts.
    Simulate(0.0f);
}

void ParticleSystem::Stop(bool clear) {
    m_Playing = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() { m_Particles.clear(); }

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    if (int(m_Particles.size()) >= maxParticles) return;
    const Transform& t = GetTransform();
    // A direction inside the cone around +z, uniform over the cap's area.
    float cosMax = std::cos(std::clamp(spreadAngle, 0.0f, 180.0f) * math::Deg2Rad);
    // Equal steps in z cover equal areas of a sphere, so a linear pick is even. A spread of 30
    // degrees picks z between about 0.866 and 1.
    float z = math::Lerp(1.0f, cosMax, m_Random.Value());
    float a = m_Random.Range(0.0f, 2.0f * math::Pi);
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    Vec3 local(r * std::cos(a), r * std::sin(a), z);
    Vec3 dir = t.TransformDirection(local);
    Particle p;
    p.position = t.Position();
    if (emitRadius > 0.0f) {
        // The square root spreads starts evenly over the disc: a draw of 0.25 gives half the
        // radius, which encloses a quarter of the area.
        float rr = emitRadius * std::sqrt(m_Random.Value());
        float ra = m_Random.Range(0.0f, 2.0f * math::Pi);
        p.position += t.TransformDirection(Vec3(std::cos(ra) * rr, std::sin(ra) * rr, 0));
    }
    p.velocity = dir * startSpeed * (1.0f - speedRandomness * m_Random.Value());
    p.lifetime = std::max(0.01f, startLifetime * (1.0f - lifetimeRandomness * m_Random.Value()));
    p.size = startSize;
    m_Particles.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    // Age and move the live particles, dropping the dead (order is not kept).
    for (size_t i = 0; i < m_Particles.size();) {
        Particle& p = m_Particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap and i stays put, so the moved one is still stepped
            // in this pass.
            p = m_Particles.back();
            m_Particles.pop_back();
            continue;
        }
        p.velocity += gravity * dt;
        // The clamp makes heavy drag in a long step stop the particle instead of reversing it.
        if (drag > 0.0f) p.velocity *= std::max(0.0f, 1.0f - drag * dt);
        p.position += p.velocity * dt;
        ++i;
    }
    if (!m_Playing) return;
    m_Time += dt;
    while (m_NextBurst < bursts.size() && bursts[m_NextBurst].time <= m_Time) Emit(bursts[m_NextBurst++].count);
    if (emissionRate > 0.0f && dt > 0.0f) {
        // Fractions carry over between steps. At 30 per second and a step of 0.02, the debt is 0.6
        // and nothing is emitted; next it is 1.2, so one is emitted and 0.2 stays.
        m_EmitDebt += emissionRate * dt;
        int n = int(m_EmitDebt);
        m_EmitDebt -= float(n);
        Emit(n);
    }
    if (m_Time >= duration) {
        if (loop) {
            // Keeps the overshoot so cycles do not drift: a time of 1.05 with duration 1 becomes
            // 0.05, and bursts due by then fire in this same step.
            m_Time = std::fmod(m_Time, std::max(duration, 1e-3f));
            m_NextBurst = 0;
            while (m_NextBurst < bursts.size() && bursts[m_NextBurst].time <= m_Time) Emit(bursts[m_NextBurst++].count);
        } else {
            m_Playing = false;
        }
    }
}

void ParticleSystem::Update() { Simulate(GetWorld().GetTime().deltaTime); }

}  // namespace engine
