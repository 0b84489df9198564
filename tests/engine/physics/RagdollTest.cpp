#include "engine/physics/Ragdoll.h"
#include "tests/engine/physics/PhysicsFixture.h"

#include <gtest/gtest.h>

using namespace physics_test;

namespace {

// Stands in for an animator: walks the rig along +x every fixed step while enabled.
class Walker : public Component {
public:
    void FixedUpdate() override { GetTransform().Translate({3.0f * GetWorld().GetTime().deltaTime, 0, 0}, true); }
};

TEST(Ragdoll, DeadRigFallsJoinedAndKeepsItsMotion) {
    World world;
    world.AddSystem<PhysicsWorld>();
    MakeObject(world, "Ground", {0, -0.5f, 0}).AddComponent<BoxCollider>(Vec3(100, 1, 100));
    GameObject& figure = MakeObject(world, "Figure", {0, 0, 0});
    auto& walker = figure.AddComponent<Walker>();
    GameObject& hips = MakeObject(world, "Hips", {0, 1.0f, 0}, &figure.GetTransform());
    GameObject& spine = MakeObject(world, "Spine", {0, 1.4f, 0}, &hips.GetTransform());
    MakeObject(world, "Head", {0, 1.8f, 0}, &spine.GetTransform());
    auto& ragdoll = figure.AddComponent<Ragdoll>();
    ragdoll.AddBone("Hips", 3.0f, 0.15f);
    ragdoll.AddBone("Hips/Spine", 2.0f, 0.15f);
    ragdoll.AddBone("Hips/Spine/Head", 1.0f, 0.12f);
    ragdoll.disableOnDeath.push_back(&walker);
    int deaths = 0;
    ragdoll.onDeath = [&deaths](Ragdoll&) { ++deaths; };

    for (int i = 0; i < 10; ++i) world.Tick(Frame);
    ASSERT_EQ(ragdoll.BoneBody(0), nullptr);
    ragdoll.SwitchToDead();
    ragdoll.SwitchToDead();  // a second call changes nothing
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(walker.IsEnabled());
    ASSERT_NE(ragdoll.BoneBody(2), nullptr);
    world.Tick(Frame);
    EXPECT_NEAR(ragdoll.BoneBody(0)->Velocity().x, 3.0f, 0.3f);  // carried on walking

    for (int i = 0; i < 150; ++i) world.Tick(Frame);
    Vec3 h = hips.GetTransform().Position(), s = spine.GetTransform().Position();
    EXPECT_LT(s.y, 1.0f);                               // it fell
    EXPECT_GT(h.x, 0.5f);                                // forward
    EXPECT_NEAR(glm::length(s - h), 0.4f, 0.05f);        // still joined
    EXPECT_GT(h.y, 0.1f);                                // lying on the ground, not through it
    EXPECT_NEAR(figure.GetTransform().Position().x, 0.6f, 1e-5f);  // the walker stopped at death
}

}  // namespace
