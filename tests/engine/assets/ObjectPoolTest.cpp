/*
 * Checks that ObjectPool hands out copies of a template, parks them on return and reuses them
 * instead of creating more. Most tests share a fixture with one template, a pool and a second node
 * to serve as parent. They follow a copy through Prewarm, Spawn and Despawn by comparing the
 * pool's counters with the world's object count and with the number of times a copy's Probe was
 * awakened. One test uses the shipped content and the global registry instead.
 */
#include "AssetsTestSupport.h"

#include "engine/assets/ObjectPool.h"
#include "engine/assets/Resources.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

using namespace engine;
using assets_test::Probe;

namespace {

// The world is declared after registry and resources, so it is destroyed first, while the
// resources its pool was given still exist.
struct PoolFixture : ::testing::Test {
    assets_test::TempContent content;
    ComponentRegistry registry;
    Resources resources{registry};
    World world;
    ObjectPool* pool = nullptr;
    GameObject* holder = nullptr;

    void SetUp() override {
        RegisterAssetsComponents(registry);
        assets_test::RegisterTestComponents(registry);
        // The position differs from zero so that a test can tell a reset placement from a cleared
        // one. The Probe counts how often each copy wakes.
        content.Write("resources/Fx/Puff.json",
                      R"({"name": "Puff", "position": [0, 1, 0], "components": [{"type": "Probe"}], "children": [{"name": "Smoke"}]})");
        resources.SetContentRoot(content.Root());
        pool = &world.CreateObject("Pool").AddComponent<ObjectPool>(resources);
        holder = &world.CreateObject("Holder");
    }
};

}  // namespace

TEST_F(PoolFixture, SpawnDespawnCyclesReuseObjectsWithoutCreatingAny) {
    std::vector<GameObject*> out;
    // Spawns three copies, moves them and returns them. It appends to out, so the caller must
    // clear the list before another round, or old copies would be despawned again.
    auto cycle = [&] {
        for (int i = 0; i < 3; ++i) out.push_back(pool->Spawn("Fx/Puff", &holder->GetTransform()));
        for (GameObject* o : out) {
            ASSERT_NE(o, nullptr);
            EXPECT_TRUE(o->IsActiveInHierarchy());
            EXPECT_EQ(o->GetTransform().Parent(), &holder->GetTransform());
            o->GetTransform().SetLocalPosition(Vec3(9));  // a user moves it
        }
        for (GameObject* o : out) pool->Despawn(*o);
        // Destruction can wait for a tick, so the world is advanced before its objects are
        // counted; a pool that destroyed copies would show here.
        world.Tick(1.0f / 60.0f);
    };
    cycle();
    // Keeps the first three pointers, since out is cleared in every round. They stay valid because
    // the pool parks the copies and does not destroy them.
    std::vector<GameObject*> first = out;
    int objects = world.ObjectCount();
    EXPECT_EQ(pool->CreatedCount(), 3);
    for (int round = 0; round < 10; ++round) {
        out.clear();
        cycle();
        EXPECT_EQ(world.ObjectCount(), objects);
    }
    EXPECT_EQ(pool->CreatedCount(), 3);
    EXPECT_EQ(pool->ParkedCount("Fx/Puff"), 3);
    // One cycle before the loop and ten inside it, with three spawns each, make 33.
    EXPECT_EQ(pool->SpawnCount("Fx/Puff"), 33) << "every hand-out counts, new or reused";
    EXPECT_EQ(pool->SpawnCount(), 33);
    EXPECT_EQ(pool->SpawnCount("Fx/Other"), 0);
    for (GameObject* o : first) {
        EXPECT_FALSE(o->IsActiveSelf());
        EXPECT_EQ(o->GetTransform().Parent(), &pool->GetTransform());
        EXPECT_EQ(o->GetComponent<Probe>()->awakeCount, 1) << "woken once, when first spawned";
    }
    // A spawned copy starts from the template's placement again.
    GameObject* again = pool->Spawn("Fx/Puff");
    // The copy was moved to (9, 9, 9) before it was parked, so this value can only come from the
    // template.
    EXPECT_EQ(again->GetTransform().LocalPosition(), Vec3(0, 1, 0));
    EXPECT_EQ(again->GetTransform().Parent(), nullptr);
}

TEST_F(PoolFixture, DespawnParksUnderTheGivenNodeAndPrewarmFillsAhead) {
    pool->Prewarm("Fx/Puff", 2);
    EXPECT_EQ(pool->CreatedCount(), 2);
    EXPECT_EQ(pool->ParkedCount("Fx/Puff"), 2);
    GameObject* a = pool->Spawn("Fx/Puff");
    // The count stays at 2 because Spawn takes a parked copy before it creates a new one.
    EXPECT_EQ(pool->CreatedCount(), 2);
    pool->Despawn(*a, &holder->GetTransform());
    EXPECT_EQ(a->GetTransform().Parent(), &holder->GetTransform());
    EXPECT_FALSE(a->IsActiveSelf());
    pool->Despawn(*a);  // twice: ignored
    // One copy is parked under the pool and one under the holder; both count, and the second
    // Despawn does not make it 3.
    EXPECT_EQ(pool->ParkedCount("Fx/Puff"), 2);

    auto& effects = world.CreateObject("Effects").AddComponent<ObjectPool>(resources);
    effects.m_PathPrefix = "Fx/";
    GameObject* puff = effects.Spawn("Puff");
    ASSERT_NE(puff, nullptr);
    // The prefix is used to find the file Fx/Puff, while the copy remembers the short name it was
    // asked for by.
    EXPECT_EQ(puff->GetComponent<PooledObject>()->TemplateName(), "Puff");
}

TEST_F(PoolFixture, AWakingPrewarmAwakesEachCopyOnceAndParksItSwitchedOff) {
    // The third argument wakes the copies during the prewarm, so that work is already done when
    // they are first spawned.
    pool->Prewarm("Fx/Puff", 2, true);
    ASSERT_EQ(pool->ParkedCount("Fx/Puff"), 2);
    ASSERT_EQ(pool->GetTransform().ChildCount(), 2);
    for (int i = 0; i < 2; ++i) {
        GameObject& copy = pool->GetTransform().GetChild(i)->GetGameObject();
        EXPECT_FALSE(copy.IsActiveSelf());
        EXPECT_EQ(copy.GetComponent<Probe>()->awakeCount, 1);
    }
    GameObject* spawned = pool->Spawn("Fx/Puff", &holder->GetTransform());
    ASSERT_NE(spawned, nullptr);
    EXPECT_TRUE(spawned->IsActiveInHierarchy());
    EXPECT_EQ(spawned->GetComponent<Probe>()->awakeCount, 1) << "not woken a second time";
    EXPECT_EQ(pool->CreatedCount(), 2);
}

TEST_F(PoolFixture, CopiesDestroyedElsewhereAreReplacedAndStrangersAreDestroyed) {
    GameObject* a = pool->Spawn("Fx/Puff");
    pool->Despawn(*a);
    // The pool is not told that its parked copy is gone. The next Spawn has to notice and create a
    // replacement, which raises the count to 2.
    world.Destroy(*a);  // e.g. its parent went away
    world.Tick(1.0f / 60.0f);
    GameObject* b = pool->Spawn("Fx/Puff");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(pool->CreatedCount(), 2);

    GameObject& stranger = world.CreateObject("Stranger");
    int objects = world.ObjectCount();
    // An object the pool did not create is destroyed instead of parked, so the world ends with one
    // object fewer after the tick.
    pool->Despawn(stranger);
    world.Tick(1.0f / 60.0f);
    EXPECT_EQ(world.ObjectCount(), objects - 1);

    EXPECT_EQ(pool->Spawn("Fx/Nothing"), nullptr);
}

TEST(ObjectPoolContent, PoolFieldsPrewarmIntoTheParkNode) {
    // The shipped samples: a pool prewarms its templates under its park node, and a nested
    // instance's override changes how many.
    RegisterAssetsComponents(ComponentRegistry::Global());
    World world;
    GameObject* lantern = Resources::Global().Instantiate("Samples/Lantern");
    ASSERT_NE(lantern, nullptr);
    GameObject* pool = lantern->Find("SparkPool");
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->GetComponent<ObjectPool>()->ParkedCount("Spark"), 1);
    EXPECT_EQ(pool->Find("Parked")->GetTransform().ChildCount(), 1);
    // Left and Right differ in whether their Trail is active, so an override reaches one nested
    // instance without changing its sibling.
    EXPECT_EQ(lantern->Find("Right/Glow")->GetTransform().LocalScale(), Vec3(2));
    EXPECT_TRUE(lantern->Find("Right/Trail")->IsActiveSelf());
    EXPECT_FALSE(lantern->Find("Left/Trail")->IsActiveSelf());
    EXPECT_NE(lantern->Find("Right/Halo"), nullptr);
}

TEST_F(PoolFixture, PrewarmCountsByTemplateOverrideTheCommonCount) {
    content.Write("resources/Fx/Spark.json", R"({"name": "Spark"})");
    GameObject& object = world.CreateObject("Effects");
    // The object is switched off while the fields are set, because the pool prewarms when it
    // wakes. On an active object it would wake inside AddComponent, before it had any templates.
    object.SetActive(false);
    auto& effects = object.AddComponent<ObjectPool>(resources);
    effects.m_PathPrefix = "Fx/";
    effects.m_Templates = {"Puff", "Spark"};
    effects.m_PrewarmCount = 1;
    effects.m_PrewarmCounts = {3};  // Puff's; Spark, past its end, takes the common count
    object.SetActive(true);
    EXPECT_EQ(effects.ParkedCount("Puff"), 3);
    EXPECT_EQ(effects.ParkedCount("Spark"), 1);
    // Three copies of Puff and one of Spark make 4.
    EXPECT_EQ(effects.CreatedCount(), 4);
}
