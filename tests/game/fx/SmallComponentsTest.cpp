// Spawn markers and the slow-motion switch.
#include "engine/core/World.h"
#include "game/fx/SmallComponents.h"

#include <gtest/gtest.h>

namespace {

// Checks two small components in worlds of their own: random points around a spawn marker, drawn
// from the world's seeded generator, and a switch that sets the world's time scale.
TEST(DebugShowPoint, RandomPointsStayInTheSquareAroundItAndFollowTheSeed) {
    // A new world for each call makes the draws depend on the seed alone.
    auto draw = [](uint64_t seed) {
        engine::World world(seed);
        auto& point = world.CreateObject("Spawn").AddComponent<game::DebugShowPoint>();
        point.GetTransform().SetPosition(engine::Vec3(4, 1, -2));
        // W is half the side of the square: 0.5 around x = 4 allows 3.5 to 4.5.
        point.W = 0.5f;
        std::vector<engine::Vec3> out;
        for (int i = 0; i < 200; ++i) out.push_back(point.GetRandomPos());
        return out;
    };
    auto first = draw(9);
    for (const engine::Vec3& p : first) {
        EXPECT_LE(std::abs(p.x - 4.0f), 0.5f);
        EXPECT_EQ(1.0f, p.y);
        EXPECT_LE(std::abs(p.z + 2.0f), 0.5f);
    }
    EXPECT_EQ(first, draw(9));
    EXPECT_NE(first, draw(10));
}

TEST(SlowmoToggler, SwitchesTheGameClockBetweenQuarterAndFullSpeed) {
    engine::World world;
    auto& toggler = world.CreateObject("Slowmo").AddComponent<game::SlowmoToggler>();
    toggler.Slowmo(true);
    EXPECT_FLOAT_EQ(0.25f, world.GetTime().timeScale);
    toggler.Slowmo(false);
    EXPECT_FLOAT_EQ(1.0f, world.GetTime().timeScale);
}

}  // namespace
