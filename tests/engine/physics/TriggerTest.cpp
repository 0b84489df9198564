/*
 * Checks when overlap and contact notices are sent: each test places colliders, ticks the world
 * and compares the strings its probes collected. Whole lists are compared in most places, so a
 * repeated, missing or misordered notice fails as well. Tests built on TriggerScene move a
 * kinematic runner by hand through a gate at the origin; the others build their own world. A
 * change to a pose, radius, layer or enabled state is followed by a tick before its notices are
 * expected.
 */
#include "tests/engine/physics/PhysicsFixture.h"

#include <gtest/gtest.h>

using namespace physics_test;

namespace {

// The gate reaches 0.5 along z and the runner's radius is 0.5, so they overlap while the runner's
// |z| is below 1. Members initialise in declaration order: world has to stay first, since all the
// references below come from it.
struct TriggerScene {
    World world;
    PhysicsWorld& physics = world.AddSystem<PhysicsWorld>();
    GameObject& gate = MakeObject(world, "Gate", {0, 0, 0});
    GameObject& runner = MakeObject(world, "Runner", {0, 0, -5});
    Probe& gateProbe = gate.AddComponent<Probe>();
    Probe& runnerProbe = runner.AddComponent<Probe>();
    BoxCollider& gateBox = gate.AddComponent<BoxCollider>(Vec3(2, 2, 1), true);
    SphereCollider& runnerSphere = runner.AddComponent<SphereCollider>(0.5f);
    Rigidbody& runnerBody = runner.AddComponent<Rigidbody>();

    TriggerScene() {
        runnerBody.SetKinematic(true);
        // The first tick runs with the runner still at z = -5, clear of the gate, so tests start
        // with empty notice lists.
        world.Tick(Frame);
    }
    void MoveRunnerTo(float z) {
        runner.GetTransform().SetPosition({0, 0, z});
        world.Tick(Frame);
    }
};

TEST(Trigger, KinematicBodyPassingThroughEntersOnceAndExitsOnce) {
    TriggerScene s;
    // Steps of 0.25 are exact in binary, so the loop does reach 5. The runner is inside for
    // several ticks in a row, from -0.75 to 0.75, yet one enter is expected.
    for (float z = -5; z <= 5; z += 0.25f) s.MoveRunnerTo(z);
    EXPECT_EQ(s.gateProbe.notices, (std::vector<std::string>{"enter:Runner", "exit:Runner"}));
    EXPECT_EQ(s.runnerProbe.notices, (std::vector<std::string>{"enter:Gate", "exit:Gate"}));
}

TEST(Trigger, ExactShapesNotBoundingBoxes) {
    // A sphere near the corner of a rotated box: the boxes' AABBs overlap, the shapes do not.
    TriggerScene s;
    s.gate.GetTransform().SetEulerAngles({0, 45, 0});
    s.MoveRunnerTo(0);
    // Drops the enter caused by the move to the centre, leaving only what the next move causes.
    s.gateProbe.notices.clear();
    // Turned by 45°, the box has an AABB reaching (1 + 0.5) * 0.707 = 1.06 in x and z. The
    // sphere's centre lies 1.05 * 1.414 = 1.48 out along the box's thin axis, 0.98 from its face
    // and so beyond the radius of 0.5.
    s.runner.GetTransform().SetPosition({1.05f, 0, 1.05f});  // inside the AABB corner, outside the box
    s.world.Tick(Frame);
    EXPECT_EQ(s.gateProbe.notices, (std::vector<std::string>{"exit:Runner"}));
}

TEST(Trigger, DisablingDeactivatingOrDestroyingSendsTheExit) {
    enum How { DisableCollider, DeactivateObject, DestroyObject };
    for (How how : {DisableCollider, DeactivateObject, DestroyObject}) {
        SCOPED_TRACE(int(how));
        TriggerScene s;
        s.MoveRunnerTo(0);
        ASSERT_EQ(s.gateProbe.notices, (std::vector<std::string>{"enter:Runner"}));
        if (how == DisableCollider) s.runnerSphere.SetEnabled(false);
        if (how == DeactivateObject) s.runner.SetActive(false);
        if (how == DestroyObject) s.world.Destroy(s.runner);
        s.world.Tick(Frame);
        // The second tick would reveal an exit that is sent twice.
        s.world.Tick(Frame);
        EXPECT_EQ(s.gateProbe.notices, (std::vector<std::string>{"enter:Runner", "exit:Runner"}));
        if (how == DisableCollider) {
            // Switching it back on while still inside enters again.
            s.runnerSphere.SetEnabled(true);
            s.world.Tick(Frame);
            EXPECT_EQ(s.gateProbe.Count("enter:Runner"), 2);
        }
    }
}

TEST(Trigger, DisablingTheTriggerInsideItsOwnEnterNotice) {
    // The usual pickup: hide on first contact. Exactly one enter and one exit, no repeat.
    struct Pickup : Component {
        int enters = 0, exits = 0;
        void OnTriggerEnter(Component&) override {
            ++enters;
            // Disables the collider while its own notice is being delivered; the runner's probe
            // must still get both its enter and its exit.
            GetGameObject().GetComponent<Collider>()->SetEnabled(false);
        }
        void OnTriggerExit(Component&) override { ++exits; }
    };
    TriggerScene s;
    auto& pickup = s.gate.AddComponent<Pickup>();
    // The runner stays at the centre for all five ticks, so a pair that was wrongly kept or found
    // again would raise the counts.
    for (int i = 0; i < 5; ++i) s.MoveRunnerTo(0);
    EXPECT_EQ(pickup.enters, 1);
    EXPECT_EQ(pickup.exits, 1);
    EXPECT_EQ(s.runnerProbe.notices, (std::vector<std::string>{"enter:Gate", "exit:Gate"}));
}

TEST(Trigger, ColliderOnAChildReportsToTheBodyObjectToo) {
    World world;
    world.AddSystem<PhysicsWorld>();
    GameObject& gate = MakeObject(world, "Gate", {0, 0, 0});
    gate.AddComponent<BoxCollider>(Vec3(2, 2, 1), true);
    auto& gateProbe = gate.AddComponent<Probe>();
    GameObject& player = MakeObject(world, "Player", {0, 0, -5});
    player.AddComponent<Rigidbody>().SetUseGravity(false);
    auto& playerProbe = player.AddComponent<Probe>();
    // A head above the gate's reach, first in the compound: only the body part touches.
    MakeObject(world, "Head", {0, 3, -5}, &player.GetTransform()).AddComponent<SphereCollider>(0.3f);
    GameObject& body = MakeObject(world, "Body", {0, 0, -5}, &player.GetTransform());
    body.AddComponent<CapsuleCollider>(0.3f, 1.0f);
    auto& bodyProbe = body.AddComponent<Probe>();
    player.GetComponent<Rigidbody>()->SetVelocity({0, 0, 10});
    // Two seconds at speed 10 carry the player about 20 along z, from -5 to well past the gate.
    for (int i = 0; i < 100; ++i) world.Tick(Frame);
    // The gate hears the name of the child whose collider touched, not that of the body's object,
    // and hears it once although two probes on the player's side are notified.
    EXPECT_EQ(gateProbe.notices, (std::vector<std::string>{"enter:Body", "exit:Body"}));
    EXPECT_EQ(bodyProbe.notices, (std::vector<std::string>{"enter:Gate", "exit:Gate"}));
    EXPECT_EQ(playerProbe.notices, (std::vector<std::string>{"enter:Gate", "exit:Gate"}));
    EXPECT_GT(player.GetTransform().Position().z, 5.0f);  // the trigger did not stop it
}

TEST(Trigger, PairsNeedABodyOnOneSide) {
    // Static trigger against static scenery: nothing. Trigger against trigger: only with a
    // (kinematic) body on one side.
    World world;
    world.AddSystem<PhysicsWorld>();
    GameObject& gate = MakeObject(world, "Gate", {0, 0, 0});
    gate.AddComponent<BoxCollider>(Vec3(2, 2, 2), true);
    auto& gateProbe = gate.AddComponent<Probe>();
    GameObject& ground = MakeObject(world, "Ground", {0, -0.5f, 0});
    ground.AddComponent<BoxCollider>(Vec3(20, 1, 20));
    GameObject& zone = MakeObject(world, "Zone", {0.5f, 0, 0});
    zone.AddComponent<SphereCollider>(0.5f, true);
    world.Tick(Frame);
    world.Tick(Frame);
    EXPECT_TRUE(gateProbe.notices.empty());
    // The body makes the overlapping gate and zone a reportable pair without any movement. Gate
    // and ground overlap too but still have no body, so the list holds only the zone.
    zone.AddComponent<Rigidbody>().SetKinematic(true);
    world.Tick(Frame);
    EXPECT_EQ(gateProbe.notices, (std::vector<std::string>{"enter:Zone"}));
}

TEST(Trigger, RadiusChangedWhilePlaying) {
    TriggerScene s;
    s.MoveRunnerTo(-3);
    EXPECT_TRUE(s.gateProbe.notices.empty());
    // The sphere now reaches from z = -3 to 0, past the gate's face at -0.5; with radius 0.5 it
    // ended at -2.5.
    s.runnerSphere.SetRadius(3.0f);
    s.world.Tick(Frame);
    EXPECT_EQ(s.gateProbe.notices, (std::vector<std::string>{"enter:Runner"}));
    s.runnerSphere.SetRadius(0.5f);
    s.world.Tick(Frame);
    EXPECT_EQ(s.gateProbe.notices, (std::vector<std::string>{"enter:Runner", "exit:Runner"}));
}

TEST(Trigger, LayerMatrixSuppressesPairs) {
    // One pair at a time, or the whole matrix at once: the same pairs.
    for (bool whole : {false, true}) {
        SCOPED_TRACE(whole ? "SetCollisionMatrix" : "SetLayerCollision");
        TriggerScene s;
        s.runner.SetLayer(9);
        s.gate.SetLayer(10);
        auto collide = [&](bool on) {
            if (!whole) return s.physics.SetLayerCollision(9, 10, on);
            std::array<LayerMask, Layers::Count> rows;
            rows.fill(Layers::Everything);
            // Each layer's row loses the other's bit, which keeps the matrix symmetric; the check
            // below asks with the layers in reverse order.
            if (!on) rows[9] &= ~Layers::Mask(10), rows[10] &= ~Layers::Mask(9);
            s.physics.SetCollisionMatrix(rows);
        };
        collide(false);
        s.MoveRunnerTo(0);
        EXPECT_TRUE(s.gateProbe.notices.empty());
        EXPECT_FALSE(s.physics.LayersCollide(10, 9));
        collide(true);
        // The runner has not moved since it was placed inside, so lifting the suppression alone
        // must produce the enter.
        s.world.Tick(Frame);
        EXPECT_EQ(s.gateProbe.notices, (std::vector<std::string>{"enter:Runner"}));
    }
}

TEST(Collision, SolidContactSendsCollisionEnterOnce) {
    World world;
    world.AddSystem<PhysicsWorld>();
    GameObject& ground = MakeObject(world, "Ground", {0, -0.5f, 0});
    ground.AddComponent<BoxCollider>(Vec3(20, 1, 20));
    auto& groundProbe = ground.AddComponent<Probe>();
    GameObject& ball = MakeObject(world, "Ball", {0, 2, 0});
    ball.AddComponent<SphereCollider>(0.5f);
    ball.AddComponent<Rigidbody>();
    // The ball's underside falls 1.5, which takes about 0.55 s or 28 ticks; the remaining ticks
    // keep it in contact, where no second hit may be sent.
    for (int i = 0; i < 100; ++i) world.Tick(Frame);
    EXPECT_EQ(groundProbe.notices, (std::vector<std::string>{"hit:Ball"}));
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.05f);  // resting on the ground
}

}  // namespace
