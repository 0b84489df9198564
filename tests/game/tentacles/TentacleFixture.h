// Shared set-up for the tentacle tests: a world, the game's registrations over the shipped
// content, and the walking-body scene builder.
#pragma once

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ObjectPool.h"
#include "engine/assets/Resources.h"
#include "engine/core/World.h"
#include "game/GameRegistration.h"
#include "game/tentacles/BaseTentacle.h"
#include "game/fx/EffectPools.h"
#include "game/tentacles/TentacleTestScene.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace testing_tentacles {

inline constexpr float Frame = 1.0f / 60.0f;

class TentacleTest : public ::testing::Test {
protected:
    // Only the world is made anew here. The registry and resources live as long as the fixture
    // object, so a test that calls SetUp again registers into the same ones.
    void SetUp() override {
        const char* dir = std::getenv("VENOM_CONTENT_DIR");
        resources.SetContentRoot(dir ? dir : "content");
        game::RegisterAll(registry, resources);
        world = std::make_unique<engine::World>(11);
    }
    void TearDown() override {
        world.reset();
    }
    game::TentacleScene Build(game::TentacleSceneOptions options) {
        game::TentacleScene s = game::BuildTentacleScene(*world, resources, options);
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_NE(nullptr, s.venom);
        EXPECT_NE(nullptr, s.material) << "the tentacle material loads";
        return s;
    }
    // A still body with n tentacles.
    game::TentacleScene BuildStill(int n, bool withArm = false) {
        game::TentacleSceneOptions options;
        // The scene keeps at least one foot point even when no tentacles are asked for.
        options.footPoints = std::max(n, 1);
        options.tentacles = n;
        options.velocity = engine::Vec3(0);
        options.withArm = withArm;
        return Build(options);
    }
    // Rounds up to whole frames: 0.11 s gives 7 ticks. The small slack keeps float error in the
    // sum from adding a tick when seconds is already a whole number of frames.
    void Run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += Frame) world->Tick(Frame);
    }
    game::BaseTentacle& Tentacle(const game::TentacleScene& s, int index) {
        game::BaseTentacle* t = s.venom->Tentacles.at(size_t(index)).Get();
        EXPECT_NE(nullptr, t);
        return *t;
    }

    // The order matters: resources is built on registry, and members are destroyed in reverse, so
    // the world goes before both.
    engine::ComponentRegistry registry;
    engine::Resources resources{registry};
    std::unique_ptr<engine::World> world;
};

}  // namespace testing_tentacles
