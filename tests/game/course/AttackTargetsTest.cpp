// The attack targets and end pieces, built from their shipped templates: end blocks, the
// enemy, the end walls and the plain wall.
#include "tests/game/course/CourseFixture.h"

#include "engine/anim/Animator.h"
#include "engine/assets/Resources.h"
#include "engine/physics/Ragdoll.h"
#include "game/course/BaseEnemy.h"
#include "game/course/EndItem.h"
#include "game/course/EndWall.h"
#include "game/course/Item.h"
#include "game/foundation/DataContral.h"
#include "game/foundation/SaveRecords.h"
#include "game/foundation/WorldModel.h"

#include <gtest/gtest.h>

namespace testing_course {
namespace {

using game::BaseEnemy;
using game::EndItem;
using game::EndWall;

class AttackTargets : public CourseTest {
protected:
    void SetUp() override {
        CourseTest::SetUp();
        world_ = game::DataContral::CurrentWorld();
        ASSERT_NE(world_, nullptr);
        world_->Money(100);
        world_->Currency(10);
    }
    template <typename T>
    T& Build(const char* name, const Vec3& position) {
        engine::ContentErrors errors;
        engine::InstantiateOptions options;
        options.world = world.get();
        engine::GameObject* object = resources.Instantiate(std::string("Course/") + name, options, errors);
        for (const auto& e : errors.All()) ADD_FAILURE() << e.file << ": " << e.place << ": " << e.problem;
        if (!object) throw std::runtime_error(name);
        object->GetTransform().SetPosition(position);
        T* c = object->GetComponent<T>();
        if (!c) throw std::runtime_error(name);
        return *c;
    }
    EndItem& Block(float x, float z, int value, int index) {
        EndItem& b = Build<EndItem>("EndItem", {x, 0, z});
        b.Value = value;
        b.Index = index;
        return b;
    }
    game::WorldModel* world_ = nullptr;
};

// 10 hit points under hits of 4: 6, then 2, then broken on the third hit, paying 3 money once
// and raising the high score to the block's row; a punch landing after the break is ignored.
TEST_F(AttackTargets, EndBlockBreaksOnTheThirdHitAndPaysOnce) {
    game::DataContral::playerData->HighScore = -1;
    EndItem& block = Block(0, 20, 10, 4);
    Tick();
    EXPECT_EQ(Text(block.Num), "10");
    ASSERT_EQ(block.GetAttackTarget(4), &block.AttackPoint.Get()->GetTransform());

    block.OnceAttack(nullptr, 4.9f);  // strength is truncated
    EXPECT_EQ(Text(block.Num), "6");
    block.OnceAttack(nullptr, 4);
    EXPECT_EQ(Text(block.Num), "2");
    EXPECT_TRUE(block.GetGameObject().IsActiveSelf());
    EXPECT_EQ(world_->Money(), 100);
    block.OnceAttack(nullptr, 4);
    EXPECT_EQ(block.Value, -2);
    EXPECT_FALSE(block.GetGameObject().IsActiveSelf());
    EXPECT_FALSE(block.m_Collider.Get()->IsEnabled());
    EXPECT_EQ(world_->Money(), 103);
    EXPECT_EQ(game::DataContral::playerData->HighScore, 4);
    EXPECT_EQ(Effects("Boulder"), 1);

    block.OnceAttack(nullptr, 4);
    EXPECT_EQ(block.Value, -2);
    EXPECT_EQ(world_->Money(), 103);
    EXPECT_EQ(Effects("Boulder"), 1);
}

// The high score only rises: rows 3 then 2 leave it at 3; the win trigger clears it.
TEST_F(AttackTargets, HighScoreKeepsTheFurthestRow) {
    game::DataContral::playerData->HighScore = -1;
    EndItem& third = Block(0, 20, 5, 3);
    EndItem& second = Block(2.6f, 20, 5, 2);
    Tick();
    third.OnceAttack(nullptr, 10);
    second.OnceAttack(nullptr, 10);
    EXPECT_EQ(game::DataContral::playerData->HighScore, 3);
    EXPECT_EQ(world_->Money(), 106);
}

// The runner running into a standing block loses the level, once, even touching two blocks
// of a row in the same step; a broken block lets it through, and so does passing beside a
// block: a block is run into only across the middle of its face, so a big body in the next
// lane goes by.
TEST_F(AttackTargets, RunnerIntoAStandingBlockLosesOnce) {
    EndItem& broken = Block(0, 6, 1, 1);
    EndItem& beside = Block(-2.6f, 9, 50, 2);
    EndItem& left = Block(-0.7f, 12, 50, 3);
    EndItem& middle = Block(0.7f, 12, 50, 3);
    Tick();
    const int finishesBefore = game::DataContral::Player->GetEventNum("level_finish", false);
    broken.OnceAttack(nullptr, 10);
    PlaceRunner(0, 3);
    PlaceRunner(0, 6);
    EXPECT_FALSE(player->IsStop);
    PlaceRunner(-1.0f, 9);  // its body (radius 0.5) reaches the block's side, not its middle
    EXPECT_FALSE(player->IsStop);
    EXPECT_TRUE(beside.m_Collider.Get()->IsEnabled());
    PlaceRunner(0, 11.9f);
    EXPECT_TRUE(player->IsStop);
    Tick(30);
    EXPECT_EQ(game::DataContral::Player->GetEventNum("level_finish", false), finishesBefore + 1);
    EXPECT_FALSE(left.m_Collider.Get()->IsEnabled() && middle.m_Collider.Get()->IsEnabled());
    EXPECT_EQ(left.Value, 50);  // the loss breaks nothing and pays nothing
    EXPECT_EQ(world_->Money(), 103);
}

// A patrolling enemy sweeps 1.76 to -1.76 and faces outward at each end (a turn of +90
// degrees about the vertical faces +x, -90 faces -x).
TEST_F(AttackTargets, PatrollingEnemyFacesOutwardAtTheEnds) {
    BaseEnemy& enemy = Build<BaseEnemy>("Enemy", {0, 0, 30});
    enemy.IsMove = true;
    enemy.MoveTime = 1.0f;
    Tick(2);
    engine::Transform& t = enemy.GetTransform();
    EXPECT_TRUE(enemy.animator.Get()->GetBool("IsMove"));
    EXPECT_NEAR(t.Forward().x, 1, 1e-3f);  // starts at the right end
    Tick(27);  // mid sweep: still facing the way it last turned
    EXPECT_LT(t.Position().x, 0.5f);
    EXPECT_NEAR(t.Forward().x, 1, 1e-3f);
    Tick(30);  // near the left end
    EXPECT_LT(t.Position().x, -1.7f);
    EXPECT_NEAR(t.Forward().x, -1, 1e-3f);
    Tick(60);  // and back at the right
    EXPECT_GT(t.Position().x, 1.7f);
    EXPECT_NEAR(t.Forward().x, 1, 1e-3f);
}

// Hits lower the hit points (shown without sign); a punch of 5 on 1 hit point kills it: the
// patrol stops, the diamond pops out, the collider goes off, the rig goes limp; a second hit
// on the dead enemy plays the hit again and changes nothing; it is switched off 2 s after
// the fling.
TEST_F(AttackTargets, EnemyDiesUnderAPunchAndShowsLaterHits) {
    BaseEnemy& enemy = Build<BaseEnemy>("Enemy", {0, 0, 30});
    enemy.Value = 11;
    enemy.IsMove = true;
    enemy.IsTrap = true;
    enemy.DiamondNum = 1;
    Tick(5);
    EXPECT_EQ(Text(enemy.Num), "11");
    EXPECT_FALSE(enemy.Diamond.Get()->GetGameObject().IsActiveSelf());
    EXPECT_EQ(enemy.GetAttackTarget(5), &enemy.AttackTra.Get()->GetTransform());
    enemy.OnceAttack(nullptr, 10);
    EXPECT_EQ(enemy.Value, 1);
    EXPECT_EQ(Text(enemy.Num), "1");
    EXPECT_TRUE(enemy.animator.Get()->IsInState("Hit"));

    enemy.OnceAttack(nullptr, 5);
    EXPECT_EQ(enemy.Value, -4);
    EXPECT_TRUE(enemy.IsDead());
    EXPECT_FALSE(enemy.IsTrap);
    EXPECT_EQ(Text(enemy.Num), "4");
    EXPECT_FALSE(enemy.Num.Get()->GetGameObject().IsActiveSelf());
    EXPECT_FALSE(enemy.m_Collider.Get()->IsEnabled());
    game::Item* diamond = enemy.Diamond.Get();
    ASSERT_TRUE(diamond->GetGameObject().IsActiveSelf());
    EXPECT_EQ(diamond->Value, 1);
    auto* ragdoll = enemy.GetTransform().Find(BaseEnemy::RigPath)->GetGameObject().GetComponent<engine::Ragdoll>();
    ASSERT_NE(ragdoll, nullptr);
    EXPECT_TRUE(ragdoll->IsDead());
    EXPECT_EQ(Effects("Aihit3.0"), 2);
    const float x = enemy.GetTransform().Position().x;
    Tick(15);
    EXPECT_FLOAT_EQ(enemy.GetTransform().Position().x, x);  // the patrol stopped
    EXPECT_NEAR(diamond->GetTransform().LocalScale().x, 1.0f, 1e-4f);

    enemy.OnceAttack(nullptr, 5);
    EXPECT_EQ(Effects("Aihit3.0"), 3);
    EXPECT_EQ(enemy.Value, -4);
    Tick(60);  // the fling is over after 0.5 s
    EXPECT_TRUE(enemy.GetGameObject().IsActiveSelf());
    Tick(125);
    EXPECT_FALSE(enemy.GetGameObject().IsActiveSelf());
}

// The end wall breaks only for the runner's own body (layer 9): another collider under the
// runner passes through it unbroken.
TEST_F(AttackTargets, EndWallBreaksOnlyForTheRunnersBody) {
    EndWall& wall = Build<EndWall>("EndWall", {0, 0, 10});
    wall.Multiple = 2;
    Tick();
    EXPECT_EQ(Text(wall.Num), "x1.5");  // the template's multiplier, written at creation
    EXPECT_EQ(EndWall::MultipleText(2.0f), "x2");
    EXPECT_EQ(EndWall::MultipleText(1.25f), "x1.25");

    engine::GameObject& limb = world->CreateObject("Limb", &player->GetTransform());
    limb.SetLayer(4);
    auto& limbCollider = limb.AddComponent<engine::SphereCollider>();
    wall.OnTriggerEnter(limbCollider);
    EXPECT_TRUE(wall.m_Collider.Get()->IsEnabled());
    EXPECT_TRUE(wall.Model.Get()->IsActiveSelf());
    EXPECT_EQ(Sounds(), 0);

    PlaceRunner(0, 8);
    PlaceRunner(0, 10);
    EXPECT_FALSE(wall.m_Collider.Get()->IsEnabled());
    EXPECT_FALSE(wall.Model.Get()->IsActiveSelf());
    EXPECT_FALSE(wall.Num.Get()->GetGameObject().IsActiveSelf());
    EXPECT_TRUE(wall.Fragment.Get()->IsActiveSelf());
    EXPECT_EQ(Sounds(), 1);
    EXPECT_EQ(Sounds("CubeDoor"), 1);
    EXPECT_EQ(Effects("Spark"), 1);
    EXPECT_EQ(world_->Money(), 100);  // the multiplier is only shown
}

// The treasure box opens and pays 150 diamonds; the plain wall of kind Num breaks open.
TEST_F(AttackTargets, TreasureBoxPaysAndWallBreaks) {
    EndWall& box = Build<EndWall>("TreasureBox", {0, 0, 8});
    game::Wall& wall = Build<game::Wall>("Wall", {0, 0, 14});
    Tick();
    PlaceRunner(0, 5);
    PlaceRunner(0, 8);
    EXPECT_TRUE(box.animator.Get()->GetBool("IsOpen"));
    EXPECT_EQ(world_->Currency(), 160);
    EXPECT_FALSE(box.m_Collider.Get()->IsEnabled());
    PlaceRunner(0, 8.5f);  // still inside: it pays once
    EXPECT_EQ(world_->Currency(), 160);

    PlaceRunner(0, 14);
    EXPECT_FALSE(wall.m_Collider.Get()->IsEnabled());
    EXPECT_FALSE(wall.Model.Get()->IsActiveSelf());
    EXPECT_TRUE(wall.Fragment.Get()->IsActiveSelf());
}

// The dropped diamond pays its value into the money when the runner picks it up.
TEST_F(AttackTargets, DroppedDiamondPaysWhenPickedUp) {
    BaseEnemy& enemy = Build<BaseEnemy>("Enemy", {0, 0, 20});
    enemy.Value = 1;
    Tick();
    ASSERT_EQ(enemy.Diamond.Get()->Value, enemy.DiamondNum);
    enemy.OnceAttack(nullptr, 5);
    Tick(12);
    PlaceRunner(0, 17);
    PlaceRunner(0, 20);
    EXPECT_FALSE(enemy.Diamond.Get()->GetGameObject().IsActiveSelf());
    EXPECT_EQ(world_->Money(), 100 + float(enemy.DiamondNum));
    EXPECT_EQ(Sounds("EatDiamond"), 1);
}

}  // namespace
}  // namespace testing_course
