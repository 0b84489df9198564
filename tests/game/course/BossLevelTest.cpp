// The boss level: the spawner's order, markers and moving groups, the boss and soldier hits
// and deaths, the crowd and the bullet on their own, and a boss level started by the level
// flow in a booted game, won and lost.
#include "game/foundation/PhysicsLayers.h"
#include "tests/game/course/CourseFixture.h"

#include "engine/anim/Animator.h"
#include "engine/assets/ObjectPool.h"
#include "engine/assets/Resources.h"
#include "engine/physics/Ragdoll.h"
#include "engine/physics/Rigidbody.h"
#include "game/GameRegistration.h"
#include "game/course/BaseBullet.h"
#include "game/course/BossLevel.h"
#include "game/course/BossUnits.h"
#include "game/course/Soldiers.h"
#include "game/foundation/DataContral.h"
#include "game/foundation/SaveRecords.h"
#include "game/foundation/WorldModel.h"
#include "game/fx/SmallComponents.h"
#include "game/ui/root/UIRoot.h"
#include "tests/game/boot/BootFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace testing_course {
namespace {

using game::BossLevel;
using game::BossSpawn;
using game::MoveBoss;
using game::MoveEnemy;

// The numbers are picked so that each effect can be told apart in a check: the speeds 1, 2 and 3
// differ per group, 10.9 shows that hit points are truncated, and the gates' first numbers 5, 2
// and 3 come back as their Value.
game::BossLVData Row() {
    game::BossLVData row;
    row.BossIndex = 1;
    row.BossHP = 10.9f;
    row.CreatTime = {0.5f, 0.5f};
    row.SoldiersNum = 3;
    row.SoldiersHP = {5, 8};
    row.LevelProp = {5, 1};
    row.RateProp = {2, 1};
    row.RangeProp = {3, 1};
    row.BossSpeed = 1;
    row.EnemySpeed = 2;
    row.PropSpeed = 3;
    return row;
}

// Puts a one-row boss table in place for each test, so a test changes the table or the level's
// Data only where it needs something else. Units come either from the spawning routine, through
// StartGame, or one at a time from Creat.
class BossLevelTest : public CourseTest {
protected:
    void SetUp() override {
        CourseTest::SetUp();
        game::UIRoot::PanelResources = &resources;
        game::DataContral::m_data.m_BossLVData = {Row()};
    }
    // The static pointer is cleared before the base fixture is torn down, so it does not outlive
    // the resources it points to.
    void TearDown() override {
        game::UIRoot::PanelResources = nullptr;
        CourseTest::TearDown();
    }

    // A boss level far up the track with the given spawn markers (x positions, z 40).
    BossLevel& MakeLevel(std::initializer_list<float> markers) {
        // The tests never assign the groups or markers to the level: BossLevel has to find them
        // under its own object. That is why the component is added last, when the three groups and
        // the points already exist.
        engine::GameObject& root = world->CreateObject("BossLevel");
        Child(root, "BossGroup");
        Child(root, "PropGroup");
        Child(root, "EnemyGroup");
        for (float x : markers) {
            engine::GameObject& point = Child(root, "Point");
            point.GetTransform().SetPosition({x, 0, 40});
            point.AddComponent<game::DebugShowPoint>();
        }
        return root.AddComponent<BossLevel>();
    }
    // A content error is recorded as a test failure but does not stop the test, and the object is
    // returned as it came, so a caller has to check for null before using it.
    engine::GameObject* Build(const std::string& path) {
        engine::ContentErrors errors;
        engine::InstantiateOptions options;
        options.world = world.get();
        engine::GameObject* object = resources.Instantiate(path, options, errors);
        for (const auto& e : errors.All()) ADD_FAILURE() << e.file << ": " << e.place << ": " << e.problem;
        return object;
    }
    // What a spawned unit is, read from its components.
    static BossSpawn KindOf(engine::GameObject& unit) {
        // The order of the checks matters: only a unit that is neither boss nor soldier is read as
        // a gate, so it must then carry a BaseProp. A DoorType other than Level or Speed counts as
        // the Range gate.
        if (unit.GetComponent<MoveBoss>()) return BossSpawn::Boss;
        if (unit.GetComponent<MoveEnemy>()) return BossSpawn::Soldier;
        switch (unit.GetComponent<game::BaseProp>()->DoorType) {
        case game::BaseDoorType::Level: return BossSpawn::LevelGate;
        case game::BaseDoorType::Speed: return BossSpawn::SpeedGate;
        default: return BossSpawn::RangeGate;
        }
    }
    float Money() { return World().Money(); }
};

// Three soldiers and one gate of each kind come out one by one, six before the boss, the
// Range gate (last in the list) always the sixth; each gets its set-up from the row.
TEST_F(BossLevelTest, SpawnsTheRowsUnitsInDrawnOrderWithTheLastListedJustBeforeTheBoss) {
    // The order before the boss is drawn, so one run could meet the expected order by luck. Four
    // runs with new levels make that less likely, and the trace names the run that failed.
    for (int run = 0; run < 4; ++run) {
        SCOPED_TRACE(run);
        BossLevel& level = MakeLevel({0});
        std::vector<engine::GameObject*> seen;
        level.StartGame();
        // Five seconds leave room for all seven units. The fastest group walks 3 per second, so a
        // gate made at z 40 gets no nearer than about z 25 and no unit reaches the runner's end of
        // the track meanwhile.
        for (int frame = 0; frame < 60 * 5; ++frame) {
            Tick();
            // Looking after every tick turns the first sighting into the spawn order. Units that
            // appeared within one tick would be listed in the order of the groups here instead.
            // The pointers in seen are used after the loop, so the units have to stay alive until
            // then.
            for (const engine::WeakRef<engine::GameObject>* g : {&level.BossGroup, &level.PropGroup, &level.EnemyGroup})
                for (engine::Transform* c : g->Get()->GetTransform().Children())
                    if (std::find(seen.begin(), seen.end(), &c->GetGameObject()) == seen.end())
                        seen.push_back(&c->GetGameObject());
        }
        // 3 soldiers, 3 gates and 1 boss make 7. This has to be a fatal check, because the fixed
        // positions 5 and 6 are read next.
        ASSERT_EQ(seen.size(), 7u);
        EXPECT_EQ(KindOf(*seen[5]), BossSpawn::RangeGate);
        EXPECT_EQ(KindOf(*seen[6]), BossSpawn::Boss);
        std::multiset<BossSpawn> kinds;
        for (int i = 0; i < 6; ++i) kinds.insert(KindOf(*seen[size_t(i)]));
        EXPECT_EQ(kinds.count(BossSpawn::Soldier), 3u);
        for (engine::GameObject* unit : seen) {
            if (auto* gate = unit->GetComponent<game::BaseProp>()) {
                // The expected Value is the first number of the matching pair in the row:
                // LevelProp {5, 1} gives 5, RateProp {2, 1} gives 2 and RangeProp {3, 1} gives 3.
                EXPECT_EQ(gate->Value, gate->DoorType == game::BaseDoorType::Level   ? 5
                                       : gate->DoorType == game::BaseDoorType::Speed ? 2
                                                                                      : 3);
            }
            if (auto* boss = unit->GetComponent<MoveBoss>()) {
                EXPECT_EQ(boss->Value, 10);  // BossHP truncated
                EXPECT_EQ(boss->Model.Get()->Name(), "Boss1");
            }
        }
        // The level is stopped and destroyed, and a tick passes, so that no routine or unit of
        // this run mixes with the next one.
        level.StopGame();
        world->Destroy(level.GetGameObject());
        Tick();
    }
}

TEST_F(BossLevelTest, SoldierHitPointsCoverTheRowsRangeBothEndsIncluded) {
    BossLevel& level = MakeLevel({0});
    // Creat reads the level's Data, which is filled by hand here because StartGame is not called.
    level.Data = Row();
    std::set<int> values;
    // With even draws over four values, the chance that 80 soldiers miss a given one is 0.75 to
    // the power 80, about 1 in 10 billion, so a missing value points to a wrong range and not to
    // bad luck.
    for (int i = 0; i < 80; ++i) values.insert(level.Creat(BossSpawn::Soldier)->GetComponent<MoveEnemy>()->Value);
    EXPECT_EQ(values, (std::set<int>{5, 6, 7, 8}));
}

// With several markers the draw leaves out the last one, so {-2, 0, 2} uses only -2 and 0. A
// single marker is still used, as there is no other place to put a unit.
TEST_F(BossLevelTest, UnitsAreNeverPlacedAtTheLastOfSeveralMarkers) {
    struct Case {
        std::initializer_list<float> markers;
        std::set<float> expected;
    };
    for (const Case& c : {Case{{1.5f}, {1.5f}}, Case{{-2, 0, 2}, {-2, 0}}, Case{{-2, 0, 2, 3}, {-2, 0, 2}}}) {
        BossLevel& level = MakeLevel(c.markers);
        level.Data = Row();
        std::set<float> used;
        // The level is not running, so the groups stand still and the position read straight after
        // Creat is the marker's own x. Sixty draws over at most three places make a missed one
        // very unlikely.
        for (int i = 0; i < 60; ++i) used.insert(level.Creat(BossSpawn::LevelGate)->GetTransform().Position().x);
        EXPECT_EQ(used, c.expected);
        world->Destroy(level.GetGameObject());
        Tick();
    }
}

// While running each group walks down the track at its own speed; stopping halts the groups
// and the spawning at once.
TEST_F(BossLevelTest, GroupsWalkWhileRunningAndStopWithTheSpawning) {
    BossLevel& level = MakeLevel({0});
    level.StartGame();
    Tick(60);
    EXPECT_TRUE(level.IsStart);
    // Sixty ticks are one second, so each group has gone its speed times 1 towards negative z:
    // boss 1, soldiers 2, gates 3. The tolerance of 0.05 equals one tick of the fastest group (3 /
    // 60).
    EXPECT_NEAR(level.BossGroup.Get()->GetTransform().Position().z, -1.0f, 0.05f);
    EXPECT_NEAR(level.EnemyGroup.Get()->GetTransform().Position().z, -2.0f, 0.05f);
    EXPECT_NEAR(level.PropGroup.Get()->GetTransform().Position().z, -3.0f, 0.05f);
    EXPECT_NEAR(level.TimeValue, 2.0f, 0.05f);
    level.StopGame();
    // Counted right after the stop. The next 120 ticks are two seconds, long enough for further
    // units at the row's 0.5 intervals, so an unchanged count shows that the routine itself has
    // ended and not just the walking.
    const size_t spawned = level.PropGroup.Get()->GetTransform().ChildCount() +
                           level.EnemyGroup.Get()->GetTransform().ChildCount();
    Tick(120);
    EXPECT_FALSE(level.IsStart);
    EXPECT_NEAR(level.BossGroup.Get()->GetTransform().Position().z, -1.0f, 0.05f);
    EXPECT_EQ(level.PropGroup.Get()->GetTransform().ChildCount() + level.EnemyGroup.Get()->GetTransform().ChildCount(),
              spawned);
}

// A row past the end of the table: the last row; an empty table: only a boss.
TEST_F(BossLevelTest, ABossCounterPastTheTableUsesTheLastRow) {
    game::BossLVData last = Row();
    last.BossHP = 99;
    game::DataContral::m_data.m_BossLVData = {Row(), last};
    // The table has two rows, so counter 7 lies past its end and gives the second row, the one
    // with 99 hit points, rather than wrapping round to the first.
    game::DataContral::playerData->BossIndex = 7;
    EXPECT_EQ(BossLevel::CurrentData().BossHP, 99);
    game::DataContral::m_data.m_BossLVData.clear();
    // The capture must exist before CurrentData and BuildSpawnList run on the empty table, or the
    // message would be missed.
    engine::LogCapture log;
    // The list starts with a soldier in it to show that BuildSpawnList replaces old content
    // instead of adding to it. The boss is not part of this list, so empty means that nothing
    // comes before the boss.
    std::vector<BossSpawn> list{BossSpawn::Soldier};
    BossLevel::BuildSpawnList(BossLevel::CurrentData(), list);
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(log.Contains("BossLVData table has no rows"));
}

// 10 hit points, punches of 4: 6, 2, then death on the third; the death ends the level
// once, pays its money, steps the saved boss counter and sinks the model; later hits only
// show the hit.
TEST_F(BossLevelTest, TheBossShowsItsHitPointsDiesOnTheThirdPunchAndPays) {
    BossLevel& level = MakeLevel({0});
    level.Data = Row();
    level.Data.BossHP = 10;
    level.IsStart = true;  // running, without the spawning routine
    MoveBoss& boss = *level.Creat(BossSpawn::Boss)->GetComponent<MoveBoss>();
    Tick();
    EXPECT_EQ(Text(boss.Num), "10");
    EXPECT_TRUE(boss.animator.Get()->GetBool("IsMove"));
    const float money = Money();
    // The strength is cut to 4 before it is subtracted: 10 - 4 = 6. The next hits give 2 and then
    // -2, and the boss dies as its points run out.
    boss.OnceAttack(nullptr, 4.9f);
    EXPECT_EQ(Text(boss.Num), "6");
    boss.OnceAttack(nullptr, 4);
    EXPECT_EQ(Text(boss.Num), "2");
    EXPECT_FALSE(player->IsStop);
    boss.OnceAttack(nullptr, 4);
    EXPECT_TRUE(boss.IsDead());
    EXPECT_TRUE(player->IsStop) << "the boss's death ends the level";
    EXPECT_EQ(game::DataContral::playerData->BossIndex, 1);
    EXPECT_FLOAT_EQ(Money(), money + float(boss.DiamondNum));
    EXPECT_TRUE(boss.animator.Get()->GetBool("IsDeath"));
    // The new parent is the level, which does not move, so the body stays where it fell while the
    // boss group could walk on.
    EXPECT_EQ(boss.GetTransform().Parent(), &level.GetTransform()) << "detached from the walking group";
    EXPECT_FALSE(boss.m_Collider.Get()->IsEnabled());
    EXPECT_FALSE(boss.Num.Get()->GetTransform().Parent()->GetGameObject().IsActiveInHierarchy());
    boss.OnceAttack(nullptr, 4);
    // Four punches landed and all four show the hit, the last one on a dead boss. The diamond
    // effect and the step of the boss counter belong to the death and so happen once.
    EXPECT_EQ(Effects("Aihit3.0"), 4);
    EXPECT_EQ(Effects("Diamond3.0"), 1);
    EXPECT_EQ(game::DataContral::playerData->BossIndex, 1);
    // The model has sunk to its final local z within half a second, while the boss object itself
    // is switched off later, within the two seconds that follow.
    Tick(30);
    EXPECT_NEAR(boss.Model.Get()->GetTransform().LocalPosition().z, MoveBoss::SinkZ, 0.01f);
    Tick(60 * 2);
    EXPECT_FALSE(boss.GetGameObject().IsActiveInHierarchy());
}

TEST_F(BossLevelTest, ASoldierAtTheRunnersLineEndsTheLevelWhileTheBossIsFarAway) {
    BossLevel& level = MakeLevel({0});
    level.Data = Row();
    level.IsStart = true;  // running, without the spawning routine
    MoveBoss& boss = *level.Creat(BossSpawn::Boss)->GetComponent<MoveBoss>();
    MoveEnemy& soldier = *level.Creat(BossSpawn::Soldier)->GetComponent<MoveEnemy>();
    // At z 1.2 the soldier is still short of the line, and at z 1.0 it has reached it. The x of
    // 2.4 puts it off to the side, which does not matter for reaching the line.
    soldier.GetTransform().SetPosition({2.4f, 0, 1.2f});
    Tick();
    EXPECT_FALSE(player->IsStop);
    soldier.GetTransform().SetPosition({2.4f, 0, 1.0f});
    Tick();
    EXPECT_TRUE(soldier.IsFinish);
    EXPECT_FALSE(boss.IsFinish);
    EXPECT_TRUE(player->IsStop);
    // The boss is still near its marker at z 40, so the end of the level can only have come from
    // the soldier.
    EXPECT_GT(boss.GetTransform().Position().z, 30.0f);
}

// A stopped boss level (its level already ended) ends nothing more: a second unit at the
// line does not finish the level twice.
TEST_F(BossLevelTest, UnitsOfAStoppedBossLevelEndNothing) {
    BossLevel& level = MakeLevel({0});
    level.Data = Row();
    // IsStart is left false here, unlike in the test before. The soldier still marks itself
    // finished when it is past the line, but it does not pass that on to the level flow.
    MoveEnemy& soldier = *level.Creat(BossSpawn::Soldier)->GetComponent<MoveEnemy>();
    soldier.GetTransform().SetPosition({2.4f, 0, 0.5f});
    Tick();
    EXPECT_TRUE(soldier.IsFinish);
    EXPECT_FALSE(player->IsStop);
}

TEST_F(BossLevelTest, ASoldierDiesIntoItsRagdollPaysAndGoes) {
    BossLevel& level = MakeLevel({0});
    level.Data = Row();
    MoveEnemy& soldier = *level.Creat(BossSpawn::Soldier)->GetComponent<MoveEnemy>();
    // Set before the first tick, so the number shown starts from this value and not from the drawn
    // one. Hits of 3 then give 5, 2 and -1.
    soldier.Value = 5;
    Tick();
    EXPECT_EQ(Text(soldier.Num), "5");
    const float money = Money();
    soldier.OnceAttack(nullptr, 3);
    EXPECT_EQ(Text(soldier.Num), "2");
    soldier.OnceAttack(nullptr, 3);
    EXPECT_TRUE(soldier.IsDead());
    EXPECT_FLOAT_EQ(Money(), money + 1.0f);
    EXPECT_EQ(soldier.GetTransform().Parent(), &level.GetTransform());
    EXPECT_FALSE(soldier.Num.Get()->GetGameObject().IsActiveInHierarchy());
    auto* ragdoll = soldier.GetTransform().Find(MoveEnemy::RigPath)->GetGameObject().GetComponent<engine::Ragdoll>();
    ASSERT_NE(ragdoll, nullptr);
    EXPECT_TRUE(ragdoll->IsDead());
    soldier.OnceAttack(nullptr, 3);  // a dead soldier only shows the hit
    EXPECT_FLOAT_EQ(Money(), money + 1.0f);
    EXPECT_FALSE(player->IsStop) << "a soldier's death does not end the level";
    Tick(15);
    engine::Transform* meshes = soldier.Model.Get()->GetTransform().Find(MoveEnemy::MeshesPath);
    EXPECT_EQ(meshes->GetChild(0)->GetGameObject().GetComponent<engine::MeshRenderer>()->GetMaterial().GetColor(),
              engine::Color(0, 0, 0, 1));
    // The 15 ticks already spent since the death come on top of the full fling and delay, which
    // makes up for the fraction lost by the cast to int.
    Tick(int(60 * (MoveEnemy::FlingTime + MoveEnemy::GoneDelay)));
    EXPECT_FALSE(soldier.GetGameObject().IsActiveInHierarchy());
}

// The crowd scatters only for the creature's body (layer 6), not for the runner.
TEST_F(BossLevelTest, TheCrowdScattersForTheCreaturesBodyOnly) {
    engine::GameObject* crowd = Build("Boss/Soldiers");
    ASSERT_NE(crowd, nullptr);
    crowd->GetTransform().SetPosition({0, 0, 4});
    engine::GameObject& body = world->CreateObject("Body");
    body.GetTransform().SetPosition({0, 0, -20});
    // The body starts far off at z -20 and without the creature's layer, so that the runner's pass
    // through the crowd is tested on its own. The layer is set before the body is moved in, so it
    // counts from the first contact.
    body.AddComponent<engine::Rigidbody>().SetKinematic(true);
    body.AddComponent<engine::SphereCollider>(0.5f);
    Tick();
    PlaceRunner(0, 4);  // the runner (layer 9) walks in: nothing
    Tick(5);
    EXPECT_TRUE(crowd->GetComponent<game::Soldiers>()->m_Collider.Get()->IsEnabled());
    body.SetLayer(game::PhysicsLayers::Body);
    body.GetTransform().SetPosition({0, 0.5f, 4});
    Tick(3);
    EXPECT_EQ(Sounds(), 1);
    // Which of the three sounds is played is left open, so the test adds up their counts. Together
    // with the total of 1 this allows exactly one of them, once.
    EXPECT_EQ(Sounds("Fly1") + Sounds("Fly2") + Sounds("Fly3"), 1);
    Tick(60);
    engine::Transform* left = crowd->GetTransform().GetChild(0);  // local x < 0
    engine::Transform* right = crowd->GetTransform().GetChild(2);
    // After about a second the soldiers have ended 8 to their own side, 8 up, and at z 12, which
    // is 8 past the crowd's z of 4. The crowd is still active then and is switched off within the
    // next second.
    EXPECT_NEAR(left->Position().x, -8.0f, 0.01f);
    EXPECT_NEAR(right->Position().x, 8.0f, 0.01f);
    EXPECT_NEAR(left->Position().y, 8.0f, 0.01f);
    EXPECT_NEAR(left->Position().z, 12.0f, 0.01f);
    EXPECT_TRUE(crowd->IsActiveInHierarchy());
    Tick(60);
    EXPECT_FALSE(crowd->IsActiveInHierarchy());
}

// From a pool: back after 1 s when it hits nothing; a hit costs the creature its damage,
// shows "Attacked" and returns it at once.
TEST_F(BossLevelTest, ABulletReturnsToItsPoolAfterASecondOrAtItsHit) {
    struct Creature : game::IBulletTarget {
        int num = 0;
        void AdjustNum(int v) override { num += v; }
        // Inst is a static pointer to this local object. Clearing it in the destructor also covers
        // the early return of a failed ASSERT, so later tests do not find a dangling target.
        ~Creature() override { Inst = nullptr; }
    } hurt;
    game::IBulletTarget::Inst = &hurt;
    int& creature = hurt.num;
    engine::ObjectPool& pool = world->CreateObject("Pool").AddComponent<engine::ObjectPool>(resources);
    engine::GameObject* bullet = pool.Spawn("Boss/Bullet");
    ASSERT_NE(bullet, nullptr);
    auto& b = *bullet->GetComponent<game::BaseBullet>();
    ASSERT_NE(b.Collider.Get(), nullptr);
    ASSERT_NE(b.rigidbody.Get(), nullptr);
    b.rigidbody.Get()->SetVelocity({0, 0, 5});
    // A pooled bullet is used again, so Reset has to remove the speed left from its last flight.
    // Without that, a new shot would start with the old motion.
    b.Reset();
    EXPECT_EQ(b.rigidbody.Get()->Velocity(), Vec3(0));
    bullet->GetTransform().SetPosition({5, 1, 50});
    // 59 ticks are 0.983 s, just inside the lifetime of one second, and two more make 1.017 s,
    // just past it.
    Tick(59);
    EXPECT_TRUE(bullet->IsActiveInHierarchy());
    Tick(2);
    EXPECT_FALSE(bullet->IsActiveInHierarchy());
    EXPECT_EQ(pool.ParkedCount("Boss/Bullet"), 1);
    EXPECT_EQ(creature, 0);

    engine::GameObject& target = world->CreateObject("Creature");
    target.GetTransform().SetPosition({-5, 1, 30});
    // The object has nothing but a collider. The damage arrives through IBulletTarget::Inst, where
    // AdjustNum gets the damage of 3 as -3.
    target.AddComponent<engine::BoxCollider>(Vec3(2, 2, 2));
    bullet = pool.Spawn("Boss/Bullet");
    bullet->GetComponent<game::BaseBullet>()->SetDamage(3);
    bullet->GetTransform().SetPosition({-5, 1, 30});
    Tick(3);
    EXPECT_EQ(creature, -3);
    EXPECT_FALSE(bullet->IsActiveInHierarchy());
    EXPECT_EQ(Effects("Attacked"), 1);
    Tick(70);  // the stopped lifetime does not return it a second time
    // Still 1 and not 2: the second Spawn took the parked bullet out again and the hit put that
    // same one back once, although 70 ticks outlast its lifetime.
    EXPECT_EQ(pool.ParkedCount("Boss/Bullet"), 1);
}

// The holder runs one routine at a time on the component it was given: Start ends the one before,
// and Stop may also be called when the host no longer exists.
TEST_F(BossLevelTest, TheRoutineHolderReplacesAndStopsItsRoutine) {
    engine::GameObject& host = world->CreateObject("Host");
    auto& c = host.AddComponent<game::Mark>();
    game::IEnumeratorItem holder(&c);
    int first = 0, second = 0;
    // The lambda captures nothing, and the coroutine keeps only the reference to its counter, so
    // the counter must live for as long as the routine can be resumed.
    auto count = [](int& n) -> engine::Routine {
        for (;;) {
            ++n;
            co_await engine::NextFrame();
        }
    };
    holder.Start(count(first));
    Tick(3);
    holder.Start(count(second));
    // Read after the second Start, so any step the first routine made up to then is already
    // counted and later growth would mean it is still running.
    const int stopped = first;
    Tick(3);
    EXPECT_EQ(first, stopped);
    EXPECT_GT(second, 0);
    holder.Stop();
    const int at = second;
    Tick(3);
    EXPECT_EQ(second, at);
    // A routine is started again so that the host is destroyed while the holder still has one
    // under way.
    holder.Start(count(first));
    world->Destroy(host);
    Tick();
    holder.Stop();  // the host is gone: nothing to stop
}

// ---- The boss level in a booted game ----

class BossLevelFlow : public testing_boot::BootTest {
protected:
    // Boots on a save whose next level is the boss level and waits for the level to be ready.
    void BootBossLevel() {
        dir = testing_boot::TempDir("bosslevel");
        {
            // The inner block closes this store before the game boots on the same folder. The
            // static Store pointer is set back to null first, because it points to this local
            // object.
            engine::KeyValueStore store;
            ASSERT_TRUE(store.Open(dir + "/save.db"));
            game::PlayerInfo saved;
            saved.Level = 5;
            game::DataContral::Store = &store;
            game::DataContral::Save(saved);
            game::DataContral::Save(game::GameData());
            game::DataContral::Store = nullptr;
        }
        game::GameHostOptions options;
        options.saveDir = dir;
        Boot(options);
        // The level flow object may not exist during the first ticks, so the pointer is tested
        // before IsReady is read.
        ASSERT_GT(TickUntil([] { return game::GameContral::Inst && game::GameContral::Inst->IsReady; }), 0);
        contral = game::GameContral::Inst;
        level = contral->GetBossLevel();
    }
    void TearDown() override {
        // The game is shut down first because its save file lies in this folder, which can be
        // removed only after the game has let go of it.
        BootTest::TearDown();
        std::filesystem::remove_all(dir);
    }
    bool FinishPanelOpen() const { return game::UIRoot::Inst && game::UIRoot::Inst->GetByName("FristFinishPanel"); }

    std::string dir;
    game::GameContral* contral = nullptr;
    BossLevel* level = nullptr;
};

TEST_F(BossLevelFlow, StartsInTheAttackFormAndIsLostWhenTheUnitsWalkThrough) {
    BootBossLevel();
    EXPECT_EQ(SceneName(), "Boss");
    ASSERT_TRUE(contral->IsBossLevel);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(contral->player->PlayerState, game::BasePlayerState::Attack);
    EXPECT_FALSE(level->IsStart);
    contral->StartPlay();
    EXPECT_TRUE(level->IsStart);
    // Nobody steers: the soldiers and gates out of the runner's lane walk through.
    ASSERT_GT(TickUntil([this] { return contral->player->IsStop; }, 60 * 120), 0);
    EXPECT_FALSE(level->IsStart) << "the level flow's Finish stops the boss level";
    // Losing leaves the saved counter alone; only the boss's death steps it.
    EXPECT_EQ(game::DataContral::playerData->BossIndex, 0);
    ASSERT_GT(TickUntil([this] { return FinishPanelOpen(); }, 60 * 3), 0);
}

TEST_F(BossLevelFlow, KillingTheBossEndsTheLevelAndStepsTheBossCounter) {
    BootBossLevel();
    // A failed ASSERT inside BootBossLevel leaves only that helper, not the test. The level
    // pointer is then still null, and this check ends the test before it is used.
    ASSERT_NE(level, nullptr);
    // The level has to be running before the boss dies, since units of a stopped boss level end
    // nothing.
    contral->StartPlay();
    const float money = game::DataContral::CurrentWorld()->Money();
    // Made directly instead of waiting for the spawner, which would first bring out all the units
    // listed before the boss.
    MoveBoss* boss = level->Creat(BossSpawn::Boss)->GetComponent<MoveBoss>();
    World().Tick(1.0f / 60.0f);
    // A punch equal to the hit points brings them to exactly 0, and that is already enough to
    // kill.
    boss->OnceAttack(nullptr, float(boss->Value));
    EXPECT_TRUE(contral->player->IsStop);
    EXPECT_FALSE(level->IsStart);
    EXPECT_EQ(game::DataContral::playerData->BossIndex, 1);
    EXPECT_FLOAT_EQ(game::DataContral::CurrentWorld()->Money(), money + 1.0f);
    ASSERT_GT(TickUntil([this] { return FinishPanelOpen(); }, 60 * 3), 0);
}

}  // namespace
}  // namespace testing_course
