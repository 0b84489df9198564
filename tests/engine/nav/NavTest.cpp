#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshWorld.h"
#include "tests/support/StateHash.h"

#include <gtest/gtest.h>

#include <algorithm>


using namespace engine;

namespace {

constexpr float Frame = 1.0f / 60.0f;

// A 20 x 20 floor with a wall across the middle (x from -4 to 4 at z = 0).
struct NavScene {
    World world;
    NavMeshWorld& nav = world.AddSystem<NavMeshWorld>();
    GameObject& wall;

    explicit NavScene(bool withWall = true) : wall(world.CreateObject("Wall")) {
        GameObject& floor = world.CreateObject("Floor");
        floor.AddComponent<NavMeshSource>(NavSourceShape::Quad, Vec3(20, 0, 20));
        wall.GetTransform().SetPosition({0, 1, 0});
        wall.AddComponent<NavMeshSource>(NavSourceShape::Box, Vec3(8, 2, 1), true);
        wall.SetActive(withWall);
        EXPECT_TRUE(nav.Build(world));
    }
    NavAgent& MakeAgent(const Vec3& at) {
        GameObject& o = world.CreateObject("Agent");
        o.GetTransform().SetPosition(at);
        return o.AddComponent<NavAgent>();
    }
    // Ticks until the agent arrives or the time runs out; returns the seconds taken.
    float RunUntilArrived(NavAgent& agent, float maxSeconds, std::vector<Vec3>* trail = nullptr) {
        float t = 0;
        while (t < maxSeconds && !agent.HasArrived()) {
            world.Tick(Frame);
            t += Frame;
            if (trail) trail->push_back(agent.GetTransform().Position());
        }
        return t;
    }
};

TEST(NavMesh, SamplePositionFindsTheNearestPointWithinTheRadiusOnly) {
    NavScene s;
    NavMeshHit hit;
    ASSERT_TRUE(s.nav.SamplePosition({-6, 0.5f, -6}, 1.0f, hit));
    EXPECT_NEAR(hit.position.x, -6, 1e-3f);
    EXPECT_NEAR(hit.position.y, 0, 0.15f);
    EXPECT_NEAR(hit.distance, 0.5f, 0.15f);
    EXPECT_FALSE(s.nav.SamplePosition({30, 0, 0}, 1.0f, hit));   // far off the floor
    EXPECT_FALSE(s.nav.SamplePosition({0, 0, 0}, 0.3f, hit));    // inside the carved wall
    EXPECT_TRUE(s.nav.SamplePosition({0, 0, 0}, 1.5f, hit));     // the wall's side is within reach

    // Off a corner of the floor: the search box reaches the mesh, the radius does not.
    ASSERT_TRUE(s.nav.SamplePosition({10.3f, 0, 10.3f}, 3.0f, hit));
    float cornerDistance = hit.distance;
    EXPECT_GT(cornerDistance, 1.0f);
    float justShort = cornerDistance / std::sqrt(2.0f) + 0.05f;  // covers each axis, not the diagonal
    EXPECT_FALSE(s.nav.SamplePosition({10.3f, 0, 10.3f}, justShort, hit));
}

TEST(NavMesh, FindPathGoesAroundTheObstacle) {
    std::vector<Vec3> corners;
    NavScene open(false);
    ASSERT_TRUE(open.nav.FindPath({0, 0, -5}, {0, 0, 5}, corners));
    EXPECT_EQ(corners.size(), 2u);  // straight
    NavScene walled;
    ASSERT_TRUE(walled.nav.FindPath({0, 0, -5}, {0, 0, 5}, corners));
    EXPECT_GE(corners.size(), 3u);
    EXPECT_FALSE(walled.nav.FindPath({0, 0, -5}, {40, 0, 5}, corners));
}

TEST(NavAgent, ReachesADestinationAroundAnObstacle) {
    NavScene s;
    NavAgent& agent = s.MakeAgent({0, 0, -5});
    agent.SetSpeed(4);
    s.world.Tick(Frame);
    ASSERT_TRUE(agent.IsOnNavMesh());
    ASSERT_TRUE(agent.SetDestination({0, 0, 5}));
    EXPECT_TRUE(agent.IsPathPending());
    s.world.Tick(Frame);
    EXPECT_FALSE(agent.IsPathPending());
    EXPECT_GT(agent.RemainingDistance(), 11.0f);  // the way round, not the straight 10
    std::vector<Vec3> trail;
    float seconds = s.RunUntilArrived(agent, 20.0f, &trail);
    EXPECT_TRUE(agent.HasArrived());
    EXPECT_LT(seconds, 10.0f);
    EXPECT_NEAR(glm::length(agent.GetTransform().Position() - Vec3(0, 0, 5)), 0, 0.15f);
    for (const Vec3& p : trail) {
        if (std::abs(p.z) < 0.5f) {
            EXPECT_GT(std::abs(p.x), 4.0f) << "walked through the wall at " << p.x;
        }
    }
    // It faces where it walked (toward +z at the end of the last leg, roughly).
    EXPECT_GT(agent.GetTransform().Forward().z, 0.0f);
}

TEST(NavAgent, StopResumeDisableAndStoppingDistance) {
    NavScene s(false);
    NavAgent& agent = s.MakeAgent({0, 0, -8});
    s.world.Tick(Frame);
    agent.SetDestination({0, 0, 8});
    for (int i = 0; i < 30; ++i) s.world.Tick(Frame);
    agent.SetStopped(true);
    for (int i = 0; i < 60; ++i) s.world.Tick(Frame);  // time to brake
    Vec3 held = agent.GetTransform().Position();
    for (int i = 0; i < 60; ++i) s.world.Tick(Frame);
    EXPECT_LT(glm::length(agent.GetTransform().Position() - held), 0.05f);
    EXPECT_FALSE(agent.HasArrived());

    agent.SetEnabled(false);
    agent.SetStopped(false);
    for (int i = 0; i < 60; ++i) s.world.Tick(Frame);
    EXPECT_LT(glm::length(agent.GetTransform().Position() - held), 0.05f);  // switched off: stays

    agent.SetEnabled(true);
    agent.SetStoppingDistance(2.0f);
    s.RunUntilArrived(agent, 10.0f);
    EXPECT_TRUE(agent.HasArrived());
    for (int i = 0; i < 60; ++i) s.world.Tick(Frame);
    float rest = glm::length(agent.GetTransform().Position() - Vec3(0, 0, 8));
    EXPECT_GT(rest, 1.0f);  // halted short of the goal
    EXPECT_LT(rest, 2.1f);
}

TEST(NavMesh, RebuildOnRequestCarvesANewObstacle) {
    NavScene s(false);
    NavMeshHit hit;
    EXPECT_TRUE(s.nav.SamplePosition({0, 0, 0}, 0.2f, hit));
    NavAgent& agent = s.MakeAgent({0, 0, -5});
    s.wall.SetActive(true);
    s.nav.RequestRebuild();
    s.world.Tick(Frame);
    EXPECT_FALSE(s.nav.SamplePosition({0, 0, 0}, 0.2f, hit));
    EXPECT_TRUE(agent.IsOnNavMesh());  // rejoined the new crowd
}

}  // namespace

namespace {

TEST(NavMesh, BuiltWhenASceneLoads) {
    World world;
    NavMeshWorld& nav = world.AddSystem<NavMeshWorld>();
    world.RegisterScene("Field", [](World& w, const std::string&) {
        w.CreateObject("Floor").AddComponent<NavMeshSource>(NavSourceShape::Box, Vec3(12, 1, 12));
        return true;
    });
    world.RegisterScene("Empty", [](World&, const std::string&) { return true; });
    ASSERT_TRUE(world.LoadSceneNow("Field"));
    NavMeshHit hit;
    ASSERT_TRUE(nav.SamplePosition({0, 0.5f, 0}, 0.5f, hit));
    EXPECT_NEAR(hit.position.y, 0.5f, 0.15f);  // on top of the box
    ASSERT_TRUE(world.LoadSceneNow("Empty"));
    EXPECT_FALSE(nav.IsBuilt());
    EXPECT_FALSE(nav.SamplePosition({0, 0.5f, 0}, 0.5f, hit));
}

}  // namespace

namespace {

// Twelve agents crossing through each other around the wall, twice: same positions.
uint64_t RunCrossing() {
    NavScene s;
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 12; ++i) {
        float x = float(i % 6) * 1.5f - 3.75f;
        bool north = i < 6;
        NavAgent& a = s.MakeAgent({x, 0, north ? 6.0f : -6.0f});
        a.SetSpeed(3.0f + float(i % 3));
        agents.push_back(&a);
    }
    s.world.Tick(Frame);
    for (int i = 0; i < 12; ++i) agents[size_t(i)]->SetDestination({-agents[size_t(i)]->GetTransform().Position().x, 0, i < 6 ? -6.0f : 6.0f});
    for (int f = 0; f < 300; ++f) s.world.Tick(Frame);
    EXPECT_LT(agents[0]->GetTransform().Position().z, 3.0f);  // under way (from z = 6)
    testing_support::StateHash hash;
    for (NavAgent* a : agents) hash.Add(a->GetTransform().Position());
    return hash.Value();
}

// Two people walking at each other along one line on an open floor step round each other:
// they never overlap (their centres stay a radius sum apart, less a little for the
// separation's give) and both get where they were going. Separation alone (the off-screen
// setting) fails this: the two push each other to a standstill.
TEST(NavAgent, TwoWalkingAtEachOtherPassWithoutOverlapping) {
    for (NavAvoidance level : {NavAvoidance::Low, NavAvoidance::Medium, NavAvoidance::High}) {
        SCOPED_TRACE(int(level));
        NavScene s(false);
        NavAgent& a = s.MakeAgent({0.0f, 0, -6});
        NavAgent& b = s.MakeAgent({0.0f, 0, 6});
        for (NavAgent* agent : {&a, &b}) {
            agent->SetAvoidance(level);
            agent->SetSpeed(3.5f);
        }
        s.world.Tick(Frame);
        ASSERT_TRUE(a.SetDestination({0.0f, 0, 6}));
        ASSERT_TRUE(b.SetDestination({0.0f, 0, -6}));
        float closest = 1e9f;
        for (int f = 0; f < 600 && !(a.HasArrived() && b.HasArrived()); ++f) {
            s.world.Tick(Frame);
            closest = std::min(closest, glm::length(a.GetTransform().Position() - b.GetTransform().Position()));
        }
        EXPECT_GE(closest, 0.9f * (a.Radius() + b.Radius()));
        EXPECT_TRUE(a.HasArrived());
        EXPECT_TRUE(b.HasArrived());
    }
}

TEST(NavAgent, CrowdIsDeterministic) {
    const uint64_t first = RunCrossing();
    EXPECT_EQ(first, RunCrossing());
    // Pinned: a different value is a change of behaviour. Update it only on purpose, with the
    // reason in the commit message.
    EXPECT_EQ(0x442cb58edf59707cull, first);
}

}  // namespace
