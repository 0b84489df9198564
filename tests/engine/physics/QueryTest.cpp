#include "tests/engine/physics/PhysicsFixture.h"

#include <gtest/gtest.h>

using namespace physics_test;

namespace {

constexpr int GroundLayer = 12;
constexpr int PeopleLayer = 7;

// Ground on its layer, a roof over part of it on Default, people (triggers) on theirs.
struct QueryScene {
    World world;
    PhysicsWorld& physics = world.AddSystem<PhysicsWorld>();
    QueryScene() {
        GameObject& ground = MakeObject(world, "Ground", {0, -0.5f, 0});
        ground.SetLayer(GroundLayer);
        ground.AddComponent<BoxCollider>(Vec3(40, 1, 40));
        GameObject& roof = MakeObject(world, "Roof", {5, 3, 0});
        roof.AddComponent<BoxCollider>(Vec3(2, 0.2f, 2));
        for (int i = 0; i < 6; ++i) {
            GameObject& person = MakeObject(world, ("Person" + std::to_string(i)).c_str(), {float(i % 3) - 1.0f, 1, float(i / 3)});
            person.SetLayer(PeopleLayer);
            person.AddComponent<CapsuleCollider>(0.3f, 2.0f, true);
        }
        physics.SyncTransforms();
    }
};

TEST(Query, RayDownOntoTheGroundLayer) {
    QueryScene s;
    RaycastHit hit;
    struct Case {
        Vec3 origin;
        LayerMask mask;
        bool hits;
        float height;
        const char* collider;
    };
    const Case cases[] = {
        {{5, 10, 0}, Layers::Mask(GroundLayer), true, 0.0f, "Ground"},  // through the roof: masked out
        {{5, 10, 0}, Layers::Everything, true, 3.1f, "Roof"},
        {{-1, 10, 0}, Layers::Mask(GroundLayer) | Layers::Mask(PeopleLayer), true, 2.0f, "Person0"},
        {{30, 10, 0}, Layers::Mask(GroundLayer), false, 0, ""},  // off the ground's edge
        {{0, 10, 0}, Layers::Mask(3), false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.collider);
        bool hitSomething = s.physics.RayCast(c.origin, {0, -1, 0}, hit, 20.0f, c.mask);
        ASSERT_EQ(hitSomething, c.hits);
        if (!c.hits) continue;
        EXPECT_NEAR(hit.point.y, c.height, 1e-3f);
        EXPECT_NEAR(hit.distance, 10.0f - c.height, 1e-3f);
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
        EXPECT_EQ(hit.collider->Name(), c.collider);
    }
    // Too short to reach, and triggers left out on request.
    EXPECT_FALSE(s.physics.RayCast({0, 10, 0}, {0, -1, 0}, hit, 5.0f, Layers::Everything));
    ASSERT_TRUE(s.physics.RayCast({-1, 10, 0}, {0, -1, 0}, hit, 20.0f, Layers::Everything, false));
    EXPECT_EQ(hit.collider->Name(), "Ground");
}

TEST(Query, RaysHitLargeBoxesExactly) {
    // A long track is one big box: ray hits on it must not drift with its size.
    World world;
    PhysicsWorld& physics = world.AddSystem<PhysicsWorld>();
    MakeObject(world, "Track", {0, -0.5f, 1000}).AddComponent<BoxCollider>(Vec3(2000, 1, 2000));
    physics.SyncTransforms();
    RaycastHit hit;
    for (Vec3 origin : {Vec3(0, 5, 10), Vec3(300, 5, 700), Vec3(-950, 2, 1990)}) {
        ASSERT_TRUE(physics.RayCast(origin, {0, -1, 0}, hit, 20.0f, Layers::Everything));
        EXPECT_NEAR(0.0f, hit.point.y, 1e-3f) << origin.x << "," << origin.z;
        EXPECT_NEAR(origin.y, hit.distance, 1e-3f);
    }
    std::vector<RaycastHit> all;
    physics.RayCastAll({300, 5, 700}, {0, -1, 0}, all, 20.0f, Layers::Everything);
    ASSERT_EQ(1u, all.size());
    EXPECT_NEAR(0.0f, all[0].point.y, 1e-3f);
}

TEST(Query, RayCastAllIsSortedByDistance) {
    QueryScene s;
    std::vector<RaycastHit> hits;
    // Along x through three people in a row, then nothing.
    int n = s.physics.RayCastAll({-5, 1, 0}, {1, 0, 0}, hits, 100.0f, Layers::Mask(PeopleLayer));
    ASSERT_EQ(n, 3);
    EXPECT_EQ(hits[0].collider->Name(), "Person0");
    EXPECT_EQ(hits[1].collider->Name(), "Person1");
    EXPECT_EQ(hits[2].collider->Name(), "Person2");
    EXPECT_LT(hits[0].distance, hits[1].distance);
    EXPECT_NEAR(hits[0].distance, 3.7f, 5e-3f);  // convex ray casts are within millimetres
}

TEST(Query, OverlapsFilterByMaskAndTriggers) {
    QueryScene s;
    std::vector<Collider*> found;
    // People 0..2 touch the sphere (person 4 is 0.2 too far); the ground is 0.2 below it.
    EXPECT_EQ(s.physics.SphereOverlap({0, 1, -0.3f}, 0.8f, found, Layers::Mask(PeopleLayer)), 3);
    EXPECT_EQ(s.physics.SphereOverlap({0, 1, -0.3f}, 0.8f, found, Layers::Mask(PeopleLayer), false), 0);
    EXPECT_EQ(s.physics.SphereOverlap({0, 1, -0.3f}, 0.8f, found, Layers::Everything), 3);
    EXPECT_EQ(s.physics.SphereOverlap({0, 0.5f, -0.3f}, 0.8f, found, Layers::Everything), 4);
    EXPECT_EQ(found[0]->Name(), "Ground");  // creation order
    // A thin box rotated 90° about y covers the column x = 0 (people 1 and 4), not the row.
    Quat turn = math::EulerDegrees({0, 90, 0});
    EXPECT_EQ(s.physics.BoxOverlap({0, 1, 0.5f}, {3, 0.5f, 0.1f}, turn, found, Layers::Mask(PeopleLayer)), 2);
    EXPECT_EQ(found[0]->Name(), "Person1");
    EXPECT_EQ(found[1]->Name(), "Person4");
    EXPECT_EQ(s.physics.BoxOverlap({0, 1, 0.5f}, {3, 0.5f, 0.1f}, Quat(1, 0, 0, 0), found, Layers::Mask(PeopleLayer)), 0);
}

TEST(Query, OverlapOrderIsTheSameOnEveryRun) {
    // Colliders created in a shuffled spatial order; results come in creation order
    // whatever the broadphase tree looks like, and identically on two runs.
    auto run = [] {
        World world;
        PhysicsWorld& physics = world.AddSystem<PhysicsWorld>();
        Random random(7);
        for (int i = 0; i < 60; ++i) {
            Vec3 p(random.Range(-3.0f, 3.0f), random.Range(-3.0f, 3.0f), random.Range(-3.0f, 3.0f));
            GameObject& o = MakeObject(world, ("C" + std::to_string(i)).c_str(), p);
            if (i % 2) o.AddComponent<SphereCollider>(0.5f, i % 4 == 1);
            else o.AddComponent<BoxCollider>(Vec3(0.7f));
        }
        physics.SyncTransforms();
        std::vector<Collider*> found;
        physics.SphereOverlap({0, 0, 0}, 2.5f, found);
        std::vector<std::string> names;
        for (Collider* c : found) names.push_back(c->Name());
        for (size_t i = 1; i < found.size(); ++i) EXPECT_LT(found[i - 1]->Serial(), found[i]->Serial());
        return names;
    };
    std::vector<std::string> first = run();
    EXPECT_GT(first.size(), 5u);
    EXPECT_EQ(first, run());
}

TEST(Query, BoundsAndClosestPoint) {
    World world;
    world.AddSystem<PhysicsWorld>();
    GameObject& o = MakeObject(world, "Box", {1, 2, 3});
    o.GetTransform().SetLocalScale({2, 2, 2});
    auto& box = o.AddComponent<BoxCollider>(Vec3(1, 2, 1));
    box.SetCenter({0, 0.5f, 0});
    Bounds b = box.WorldBounds();
    EXPECT_NEAR(b.Min().y, 2.0f + 1.0f - 2.0f, 1e-5f);
    EXPECT_NEAR(b.Max().x, 2.0f, 1e-5f);
    EXPECT_NEAR(box.ClosestPoint({10, 3, 3}).x, 2.0f, 1e-5f);
    EXPECT_EQ(box.ClosestPoint({1, 3, 3}), Vec3(1, 3, 3));  // inside: itself

    auto& capsule = MakeObject(world, "Capsule", {0, 0, 0}).AddComponent<CapsuleCollider>(0.5f, 3.0f);
    Vec3 top = capsule.ClosestPoint({0, 10, 0});
    EXPECT_NEAR(top.y, 1.5f, 1e-5f);
    Vec3 side = capsule.ClosestPoint({4, 0.5f, 0});
    EXPECT_NEAR(side.x, 0.5f, 1e-5f);
    EXPECT_NEAR(side.y, 0.5f, 1e-5f);

    auto& mesh = MakeObject(world, "Mesh", {0, 0, 0})
                     .AddComponent<MeshCollider>(std::vector<Vec3>{{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}, {0, 1, 0}});
    EXPECT_NEAR(glm::length(mesh.ClosestPoint({0, -3, 0}) - Vec3(0, 0, 0)), 0.0f, 1e-3f);
    EXPECT_NEAR(mesh.ClosestPoint({0, 5, 0}).y, 1.0f, 1e-3f);
    EXPECT_NEAR(mesh.WorldBounds().Max().y, 1.0f, 1e-5f);

    // Overlaps reach convex meshes too (through the library's narrow phase).
    PhysicsWorld& physics = *world.GetSystem<PhysicsWorld>();
    physics.SyncTransforms();
    std::vector<Collider*> found;
    ASSERT_EQ(physics.SphereOverlap({0, 1.2f, 0}, 0.25f, found), 2);  // the capsule's top is there too
    EXPECT_EQ(found[0], &capsule);
    EXPECT_EQ(found[1], &mesh);
    EXPECT_EQ(physics.SphereOverlap({0.9f, 0.9f, 0}, 0.2f, found), 0);  // beside the slope, inside its bounds
}

}  // namespace
