/*
 * Samples a Catmull-Rom path directly, then runs tweens that carry a Transform along one. The
 * direct test needs no World; the fixture's tests create a tween with TweenSystem::Path and
 * advance it with World::Tick. The waypoints passed there leave out the start, which is where the
 * mover stands.
 */
#include "engine/tween/CatmullRomPath.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

TEST(CatmullRomPath, PassesThroughItsPointsAtConstantSpeed) {
    const Vec3 points[] = {{0, 0, 0}, {0, 0, 5}, {5, 0, 5}, {5, 3, 10}};
    CatmullRomPath path;
    path.Build(points, 20);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(points[i], path.EvaluateSegment(i, 0.0f));
    EXPECT_EQ(points[3], path.Evaluate(1.0f));
    EXPECT_EQ(points[0], path.Evaluate(0.0f));
    float shortest = 1e9f, longest = 0;
    for (int i = 0; i < 100; ++i) {
        // Evaluate takes a fraction of the length, so equal fractions should cover equal
        // distances; bends shorten the straight chord a little, hence a ratio of 0.95 and not 1.
        float step = glm::length(path.Evaluate(float(i + 1) / 100) - path.Evaluate(float(i) / 100));
        shortest = std::min(shortest, step);
        longest = std::max(longest, step);
    }
    EXPECT_NEAR(path.Length() / 100, longest, path.Length() * 0.002f);
    EXPECT_GT(shortest / longest, 0.95f);
}

namespace {

class PathTweenTest : public ::testing::Test {
protected:
    World world;
    TweenSystem& tweens = TweenSystem::Of(world);
    Transform& mover = world.CreateObject("Mover").GetTransform();
};

}  // namespace

TEST_F(PathTweenTest, MovesFromWhereItStandsThroughEveryWaypoint) {
    mover.SetPosition({1, 0, 0});
    const std::vector<Vec3> waypoints = {{1, 2, 4}, {-3, 1, 6}, {0, 0, 9}};
    Tween path = tweens.Path(mover, waypoints, 1.0f).SetEase(Ease::Linear);
    std::vector<float> closest(waypoints.size(), 1e9f);
    for (int frame = 0; frame < 1100 && path.IsActive(); ++frame) {
        world.Tick(0.001f);
        for (size_t i = 0; i < waypoints.size(); ++i)
            closest[i] = std::min(closest[i], glm::length(mover.Position() - waypoints[i]));
    }
    // The legs add up to at least 13.4 units in 1 s, about 0.014 a frame, so some frame passes
    // well within 0.03 of each waypoint.
    for (float d : closest) EXPECT_LT(d, 0.03f);
    EXPECT_EQ(waypoints.back(), mover.Position());
    EXPECT_FALSE(path.IsActive());
}

TEST_F(PathTweenTest, SpeedBasedDurationIsLengthOverSpeed) {
    const Vec3 waypoints[] = {{0, 0, 4}, {0, 0, 10}};
    Tween path = tweens.Path(mover, waypoints, 5.0f).SetSpeedBased().SetEase(Ease::Linear);
    world.Tick(0.5f);
    // The leg from the mover counts: 10 units at 5 a second take 2 s, while the stretch from 4 to
    // 10 alone would take 1.2 s.
    EXPECT_NEAR(2.0f, path.Duration(), 1e-3f);
    EXPECT_NEAR(2.5f, mover.Position().z, 1e-2f);
}

TEST_F(PathTweenTest, LookAheadFacesAlongThePath) {
    const Vec3 waypoints[] = {{0, 0, 5}, {5, 0, 10}, {10, 0, 10}};
    PathOptions options;
    options.lookAhead = 0.01f;
    tweens.Path(mover, waypoints, 1.0f, options).SetEase(Ease::Linear);
    Vec3 previous = mover.Position();
    for (int frame = 0; frame < 60; ++frame) {
        world.Tick(1.0f / 60.0f);
        Vec3 moved = mover.Position() - previous;
        previous = mover.Position();
        // A zero step has no direction, and normalizing it would give NaN.
        if (glm::length(moved) > 1e-4f) {
            EXPECT_GT(glm::dot(glm::normalize(moved), mover.Forward()), 0.95f) << frame;
        }
    }
    EXPECT_NEAR(1.0f, glm::dot(mover.Forward(), math::Right), 1e-2f);  // the last leg runs along +x
}
