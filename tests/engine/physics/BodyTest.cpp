#include "tests/engine/physics/PhysicsFixture.h"
#include "tests/support/StateHash.h"

#include <gtest/gtest.h>


using namespace physics_test;

namespace {

TEST(Body, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
    World world;
    world.AddSystem<PhysicsWorld>();
    GameObject& pusher = MakeObject(world, "Pusher", {-3, 0.5f, 0});
    pusher.AddComponent<BoxCollider>(Vec3(1));
    auto& body = pusher.AddComponent<Rigidbody>();
    body.SetKinematic(true);
    GameObject& crate = MakeObject(world, "Crate", {0, 0.5f, 0});
    crate.AddComponent<BoxCollider>(Vec3(1));
    crate.AddComponent<Rigidbody>().SetUseGravity(false);
    for (int i = 0; i < 50; ++i) {
        pusher.GetTransform().SetPosition({-3.0f + 0.1f * float(i), 0.5f, 0});
        world.Tick(Frame);
        // Its pose is never overwritten by the simulation.
        EXPECT_NEAR(pusher.GetTransform().Position().x, -3.0f + 0.1f * float(i), 1e-5f);
    }
    EXPECT_GT(crate.GetTransform().Position().x, 1.4f);  // pushed ahead of the pusher's front face
}

TEST(Body, ForceModesChangeVelocityAsDocumented) {
    struct Case {
        ForceMode mode;
        float expected;  // velocity after one 0.02 s step with force 10 on mass 2
    };
    const Case cases[] = {
        {ForceMode::Force, 10.0f / 2.0f * 0.02f},
        {ForceMode::Acceleration, 10.0f * 0.02f},
        {ForceMode::Impulse, 10.0f / 2.0f},
        {ForceMode::VelocityChange, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        World world;
        world.AddSystem<PhysicsWorld>();
        GameObject& o = MakeObject(world, "Ball", {0, 0, 0});
        o.AddComponent<SphereCollider>(0.5f);
        auto& body = o.AddComponent<Rigidbody>();
        body.SetMass(2);
        body.SetUseGravity(false);
        world.Tick(Frame);
        body.AddForce({10, 0, 0}, c.mode);
        world.Tick(Frame);
        EXPECT_NEAR(body.Velocity().x, c.expected, 1e-4f);
    }
}

TEST(Body, ExplosionPushesAwayWithFalloffAndReach) {
    World world;
    world.AddSystem<PhysicsWorld>();
    Rigidbody* bodies[3];
    const Vec3 places[3] = {{1, 0, 0}, {0, 0, 3}, {10, 0, 0}};
    for (int i = 0; i < 3; ++i) {
        GameObject& o = MakeObject(world, "Piece", places[i]);
        o.AddComponent<SphereCollider>(0.25f);
        bodies[i] = &o.AddComponent<Rigidbody>();
        bodies[i]->SetUseGravity(false);
    }
    world.Tick(Frame);
    for (Rigidbody* b : bodies) b->AddExplosionForce(10, {0, 0, 0}, 5, 0, ForceMode::Impulse);
    world.Tick(Frame);
    Vec3 v0 = bodies[0]->Velocity(), v1 = bodies[1]->Velocity();
    EXPECT_NEAR(v0.x, 10 * (1 - 1 / 5.0f), 1e-3f);  // along +x, 80 % strength
    EXPECT_NEAR(v0.y, 0, 1e-4f);
    EXPECT_NEAR(v1.z, 10 * (1 - 3 / 5.0f), 1e-3f);
    EXPECT_EQ(bodies[2]->Velocity(), Vec3(0));  // beyond the radius

    // The upwards modifier lifts the push.
    bodies[0]->SetVelocity(Vec3(0));
    bodies[0]->AddExplosionForce(10, bodies[0]->GetTransform().Position() - Vec3(1, 0, 0), 5, 1, ForceMode::Impulse);
    EXPECT_GT(bodies[0]->Velocity().y, 1.0f);
    EXPECT_GT(bodies[0]->Velocity().x, 1.0f);
}

TEST(Body, ConstraintsGravityAndKinematicSwitch) {
    World world;
    world.AddSystem<PhysicsWorld>();
    GameObject& o = MakeObject(world, "Ball", {0, 5, 0});
    o.AddComponent<SphereCollider>(0.5f);
    auto& body = o.AddComponent<Rigidbody>();
    body.SetConstraints(FreezePositionX | FreezeRotation);
    body.SetVelocity({3, 0, 2});
    for (int i = 0; i < 25; ++i) world.Tick(Frame);
    Vec3 p = o.GetTransform().Position();
    EXPECT_NEAR(p.x, 0, 1e-5f);
    EXPECT_NEAR(p.z, 1.0f, 0.02f);
    EXPECT_NEAR(p.y, 5 - 0.5f * 9.81f * 0.25f, 0.1f);  // half a second of free fall

    body.SetKinematic(true);
    world.Tick(Frame);
    Vec3 held = o.GetTransform().Position();
    for (int i = 0; i < 10; ++i) world.Tick(Frame);
    EXPECT_EQ(o.GetTransform().Position(), held);

    body.SetKinematic(false);
    body.SetUseGravity(false);
    for (int i = 0; i < 10; ++i) world.Tick(Frame);
    EXPECT_NEAR(o.GetTransform().Position().y, held.y, 1e-4f);
}

TEST(Body, ChildCollidersCompoundIntoTheBody) {
    World world;
    world.AddSystem<PhysicsWorld>();
    GameObject& ground = MakeObject(world, "Ground", {0, -0.5f, 0});
    ground.AddComponent<BoxCollider>(Vec3(40, 1, 40));
    GameObject& cart = MakeObject(world, "Cart", {0, 2, 0});
    auto& body = cart.AddComponent<Rigidbody>();
    // Two wheels well apart: the cart rests on them level, its origin 1 above the ground.
    auto& left = MakeObject(world, "Left", {-1, 1, 0}, &cart.GetTransform()).AddComponent<SphereCollider>(0.5f);
    auto& right = MakeObject(world, "Right", {1, 1, 0}, &cart.GetTransform()).AddComponent<SphereCollider>(0.5f);
    for (int i = 0; i < 150; ++i) world.Tick(Frame);
    EXPECT_NEAR(cart.GetTransform().Position().y, 1.5f, 0.05f);
    EXPECT_LT(math::Angle(cart.GetTransform().Rotation(), Quat(1, 0, 0, 0)), 2.0f);
    EXPECT_EQ(left.AttachedRigidbody(), &body);

    // Queries name the child collider that was hit, also after a child leaves the compound.
    PhysicsWorld& physics = *world.GetSystem<PhysicsWorld>();
    RaycastHit hit;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(physics.RayCast({-1, 5, 0}, {0, -1, 0}, hit));
        EXPECT_EQ(hit.collider, &left);
        ASSERT_TRUE(physics.RayCast({1, 5, 0}, {0, -1, 0}, hit));
        EXPECT_EQ(hit.collider->Name(), round == 0 ? "Right" : "Ground");
        // Left leaves and rejoins (so the two swap places in the compound), right leaves.
        left.SetEnabled(false);
        left.SetEnabled(true);
        right.SetEnabled(false);
    }
}

// Same scene twice, same state hash: the simulation depends on nothing but its inputs.
uint64_t RunPile() {
    World world;
    world.AddSystem<PhysicsWorld>();
    MakeObject(world, "Ground", {0, -0.5f, 0}).AddComponent<BoxCollider>(Vec3(40, 1, 40));
    Random random(11);
    std::vector<Transform*> pieces;
    for (int i = 0; i < 40; ++i) {
        GameObject& o = MakeObject(world, "Piece", {random.Range(-2.0f, 2.0f), 1.0f + float(i) * 0.6f, random.Range(-2.0f, 2.0f)});
        if (i % 2) o.AddComponent<SphereCollider>(0.3f);
        else o.AddComponent<BoxCollider>(Vec3(0.5f));
        o.AddComponent<Rigidbody>().SetMass(1.0f + float(i % 3));
        pieces.push_back(&o.GetTransform());
    }
    for (int i = 0; i < 200; ++i) world.Tick(Frame);
    testing_support::StateHash hash;
    for (Transform* t : pieces) {
        hash.Add(t->Position());
        hash.Add(t->Rotation());
    }
    return hash.Value();
}

TEST(Body, DeterministicStateHash) {
    const uint64_t first = RunPile();
    EXPECT_EQ(first, RunPile());
    // Pinned: a different value is a change of behaviour. Update it only on purpose, with the
    // reason in the commit message.
    EXPECT_EQ(0x72cac3af8b7d2096ull, first);
}

}  // namespace
