/*
 * Checks particle playback by stepping a World in fixed 0.02 s ticks and counting or locating live
 * particles. A helper builds each system with ten particles bursting at time 0, one-second
 * lifetimes and no lifetime randomness, so the counts can be worked out by hand. Tests change the
 * fields, call Play or rely on playOnEnable, then advance time and look at the result.
 */
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct ParticleFixture : ::testing::Test {
    World world;
    ParticleSystem& Make(bool playOnEnable = false) {
        // The object is inactive while the fields are set, so that the final SetActive(true)
        // enables a component that already has its playOnEnable value and burst.
        auto& object = world.CreateObject("Fx");
        object.SetActive(false);
        auto& p = object.AddComponent<ParticleSystem>();
        p.playOnEnable = playOnEnable;
        p.lifetimeRandomness = 0.0f;
        p.startLifetime = 1.0f;
        p.bursts = {{0.0f, 10}};
        object.SetActive(true);
        return p;
    }
    void Run(float seconds) {
        // Rounding keeps the tick count whole despite float error: 0.1 s gives 5 ticks, where
        // truncation could give 4.
        for (int i = 0; i < int(std::lround(seconds / 0.02f)); ++i) world.Tick(0.02f);
    }
};

TEST_F(ParticleFixture, BurstThenEmissionThenEveryParticleDies) {
    auto& p = Make();
    EXPECT_FALSE(p.IsPlaying());
    p.emissionRate = 20.0f;
    p.duration = 0.5f;
    p.Play();
    EXPECT_TRUE(p.IsPlaying());
    EXPECT_EQ(p.ParticleCount(), 10);  // the burst at 0 goes off at once
    Run(0.5f);
    EXPECT_NEAR(p.ParticleCount(), 20, 1);  // + 20 per second for half a second
    EXPECT_FALSE(p.IsPlaying());            // not looping: the cycle is over
    Run(0.55f);
    EXPECT_NEAR(p.ParticleCount(), 10, 1);  // the burst's particles reached their lifetime
    // The last emitted particles are born near 0.5 s and live to about 1.5 s; this run ends past
    // that, near 1.55 s.
    Run(0.5f);
    EXPECT_EQ(p.ParticleCount(), 0);
    EXPECT_FALSE(p.IsAlive());
}

TEST_F(ParticleFixture, CapStopClearLoopAndPlayOnEnable) {
    auto& capped = Make();
    capped.maxParticles = 8;
    capped.Play();
    EXPECT_EQ(capped.ParticleCount(), 8);
    capped.Stop();
    Run(0.1f);
    EXPECT_EQ(capped.ParticleCount(), 8) << "stopping lets live particles finish";
    capped.Stop(true);
    EXPECT_EQ(capped.ParticleCount(), 0);

    auto& looping = Make(true);
    EXPECT_TRUE(looping.IsPlaying());
    looping.loop = true;
    looping.duration = 0.3f;
    looping.startLifetime = 0.2f;
    // One second spans more than three 0.3 s cycles. The cycle begun at 0.9 s is 0.1 s old here,
    // so its burst, living 0.2 s, is still there to count.
    Run(1.0f);
    EXPECT_TRUE(looping.IsPlaying());
    EXPECT_GT(looping.ParticleCount(), 0);
    looping.GetGameObject().SetActive(false);
    EXPECT_EQ(looping.ParticleCount(), 0);
    looping.GetGameObject().SetActive(true);
    EXPECT_TRUE(looping.IsPlaying());
}

TEST_F(ParticleFixture, GravityAndTheConeShapeTheFlight) {
    auto& p = Make();
    p.spreadAngle = 0.0f;
    p.startSpeed = 5.0f;
    p.speedRandomness = 0.0f;
    p.gravity = Vec3(0, -10, 0);
    p.Play();
    // Ten steps of 0.02 s give a fall of 0.22 or 0.18, depending on whether velocity or position
    // moves first; the exact 0.2 with 0.03 of slack admits both.
    Run(0.2f);
    for (const Particle& q : p.Particles()) {
        EXPECT_NEAR(q.position.z, 1.0f, 1e-3f);   // 5 units/s along +z for 0.2 s
        EXPECT_NEAR(q.position.y, -0.2f, 0.03f);  // -1/2 g t^2, stepped
        EXPECT_NEAR(q.position.x, 0.0f, 1e-4f);
    }
}

TEST_F(ParticleFixture, SameSeedSameParticles) {
    auto& a = Make();
    auto& b = Make();
    // The seeds have to be in place before Play, which already emits the burst.
    a.seed = b.seed = 42;
    a.Play();
    b.Play();
    Run(0.1f);
    ASSERT_EQ(a.ParticleCount(), b.ParticleCount());
    for (int i = 0; i < a.ParticleCount(); ++i)
        EXPECT_EQ(a.Particles()[size_t(i)].position, b.Particles()[size_t(i)].position);
}

}  // namespace
