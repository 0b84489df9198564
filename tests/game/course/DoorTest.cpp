// Gates passed by the runner: what each one changes, how it looks, side-by-side pairs,
// barred gates that knock back, and hits of the attack form on planks and panes.
#include "tests/game/course/CourseFixture.h"

#include "engine/assets/Localization.h"
#include "engine/physics/Rigidbody.h"
#include "game/foundation/DataContral.h"
#include "game/foundation/WorldModel.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace testing_course {
namespace {

using game::BaseDoorType;
using game::Door;

void ExpectColor(const engine::Color& actual, const engine::Color& expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f);
    EXPECT_NEAR(actual.g, expected.g, 1e-5f);
    EXPECT_NEAR(actual.b, expected.b, 1e-5f);
    EXPECT_NEAR(actual.a, expected.a, 1e-5f);
}

// The runner, running from the start with the finger held, passes a Level -10 gate: ten
// levels go, the red pane and effect, the loss sound, and the runner's red "AttackTip".
TEST_F(CourseTest, RunningThroughALevelLossGate) {
    AddInterfaceRoot();
    player->Level = 25;
    Door& gate = MakeGate({.z = 5, .type = BaseDoorType::Level, .value = -10});
    scene.StartPlay();
    RunAhead(150);

    ASSERT_GT(player->GetTransform().Position().z, 6.0f);
    EXPECT_EQ(player->Level, 15);
    EXPECT_FALSE(gate.GetGameObject().IsActiveSelf());
    EXPECT_EQ(Text(gate.Num), "-10");
    ExpectColor(Pane(gate.DoorColor), gate.Red);
    EXPECT_EQ(Effects("RedDoor"), 1);
    EXPECT_EQ(Sounds("LessNum"), 1);
    EXPECT_EQ(Effects("AttackTip"), 1);
    const std::vector<TipShown> tips = Tips();
    ASSERT_EQ(tips.size(), 1u);
    ExpectColor(tips[0].color, engine::Color(1, 0, 0, tips[0].color.a));  // red; faded out by now
    EXPECT_NE(tips[0].text.find("-10"), std::string::npos);
}

// Two gates at the same z (within 0.5): passing one hides both and only its value counts.
// A gate 1 unit further on is no partner.
TEST_F(CourseTest, OnlyOneGateOfASideBySidePairCounts) {
    Door& left = MakeGate({.x = -1.5f, .z = 5, .type = BaseDoorType::Range, .value = 8});
    Door& right = MakeGate({.x = 1.5f, .z = 5.3f, .type = BaseDoorType::Range, .value = -3});
    Door& later = MakeGate({.x = -1.5f, .z = 6.3f, .type = BaseDoorType::Speed, .value = 4});
    std::vector<Door*> doors{&left, &right, &later};
    scene.contral->Doors = doors;  // the level's gate list
    for (Door* d : doors) d->CheckNearDoor();
    EXPECT_EQ(left.NearDoor.Get(), &right);
    EXPECT_EQ(right.NearDoor.Get(), &left);
    EXPECT_EQ(later.NearDoor.Get(), nullptr);

    player->Range = 10;
    player->Speed = 1;
    PlaceRunner(1.5f, 3);
    PlaceRunner(1.5f, 5.3f);
    PlaceRunner(1.5f, 8);
    EXPECT_EQ(player->Range, 7.0f);
    EXPECT_FALSE(left.GetGameObject().IsActiveSelf());
    EXPECT_FALSE(right.GetGameObject().IsActiveSelf());
    EXPECT_EQ(player->Speed, 1.0f);  // the later gate stood at x = -1.5: not passed
    EXPECT_TRUE(later.GetGameObject().IsActiveSelf());

    // Running down the middle touches both halves in the same step: still only one counts.
    Door& a = MakeGate({.x = -1.25f, .z = 12, .type = BaseDoorType::Level, .value = 5});
    Door& b = MakeGate({.x = 1.25f, .z = 12, .type = BaseDoorType::Level, .value = -10});
    doors = {&a, &b};
    scene.contral->Doors = doors;
    for (Door* d : doors) d->CheckNearDoor();
    player->Level = 20;
    PlaceRunner(0, 10);
    PlaceRunner(0, 12);
    EXPECT_TRUE(player->Level == 25 || player->Level == 10) << player->Level;
    EXPECT_FALSE(a.GetGameObject().IsActiveSelf());
    EXPECT_FALSE(b.GetGameObject().IsActiveSelf());
}

// An armed barred gate knocks the runner back once and takes HurtNum levels; the next
// contact passes it unarmed, and a gate still barred gives nothing.
TEST_F(CourseTest, BarredTrappedGateKnocksBackOnceThenGivesNothing) {
    player->Level = 10;
    Door& gate = MakeGate({.z = 5, .type = BaseDoorType::Level, .value = 5, .planks = 3, .woodNum = 2});
    gate.IsTrap = true;
    gate.BackNum = 1;
    gate.HurtNum = -2;
    scene.StartPlay();
    Tick();  // start step
    EXPECT_TRUE(gate.IsTrap);

    PlaceRunner(0, 3);
    PlaceRunner(0, 4.6f);  // touching the gate from behind
    EXPECT_EQ(player->Level, 8);
    EXPECT_FALSE(gate.IsTrap);
    EXPECT_EQ(Sounds("Back"), 1);
    Tick(40);  // the knock-back: three units away from the gate
    EXPECT_LT(player->GetTransform().Position().z, 2.0f);

    PlaceRunner(0, 5);
    EXPECT_EQ(player->Level, 8);
    EXPECT_TRUE(gate.GetGameObject().IsActiveSelf());
}

// A trap flag on an unbarred gate is cleared at start: it is passed like any gate.
TEST_F(CourseTest, OnlyABarredGateCanBeArmed) {
    player->Level = 10;
    Door& gate = MakeGate({.z = 5, .type = BaseDoorType::Level, .value = 3});
    gate.IsTrap = true;
    gate.HurtNum = -4;
    Tick();
    EXPECT_FALSE(gate.IsTrap);
    PlaceRunner(0, 3);
    PlaceRunner(0, 5);
    EXPECT_EQ(player->Level, 13);
}

struct EffectCase {
    const char* name;
    BaseDoorType type;
    int value;
    int dLevel;
    float dSpeed, dRange, dMoney;
};
void PrintTo(const EffectCase& c, std::ostream* os) { *os << c.name; }

class GateEffect : public CourseTest, public ::testing::WithParamInterface<EffectCase> {};

// Each gate type changes exactly one of the runner's four numbers; Range and Speed stop at
// 0 and Level at 1; a type outside the four changes nothing.
TEST_P(GateEffect, ChangesItsNumberOnly) {
    const EffectCase& c = GetParam();
    player->Level = 5;
    player->Speed = 2;
    player->Range = 3;
    game::WorldModel* model = game::DataContral::CurrentWorld();
    ASSERT_NE(model, nullptr);
    model->Money(100);
    MakeGate({.z = 5, .type = c.type, .value = c.value});
    PlaceRunner(0, 3);
    PlaceRunner(0, 5);
    EXPECT_EQ(player->Level, 5 + c.dLevel);
    EXPECT_EQ(player->Speed, 2 + c.dSpeed);
    EXPECT_EQ(player->Range, 3 + c.dRange);
    EXPECT_EQ(model->Money(), 100 + c.dMoney);
}

INSTANTIATE_TEST_SUITE_P(
    Door, GateEffect,
    ::testing::Values(EffectCase{"RangeGain", BaseDoorType::Range, 4, 0, 0, 4, 0},
                      EffectCase{"RangeLossStopsAtZero", BaseDoorType::Range, -9, 0, 0, -3, 0},
                      EffectCase{"SpeedGain", BaseDoorType::Speed, 3, 0, 3, 0, 0},
                      EffectCase{"SpeedLoss", BaseDoorType::Speed, -1, 0, -1, 0, 0},
                      EffectCase{"LevelGain", BaseDoorType::Level, 6, 6, 0, 0, 0},
                      EffectCase{"LevelLossStopsAtOne", BaseDoorType::Level, -20, -4, 0, 0, 0},
                      EffectCase{"DiamondGain", BaseDoorType::Diamond, 30, 0, 0, 0, 30},
                      EffectCase{"UnknownType", BaseDoorType(7), 5, 0, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct SignCase {
    int value, onceValue;
    const char *num, *once, *effect, *sound;
    bool green, tipRed;
};

// The sign rule ("+v" above zero, "-|v|" below, a bare "0" for nothing), the pane colour (green
// only above zero), the passing effect and sound, and the tip colour by OnceValue.
TEST_F(CourseTest, SignAndColourRules) {
    const SignCase cases[] = {
        {7, 2, "+7", "+2", "GreenDoor", "AddNum", true, false},
        {0, 0, "0", "0", "RedDoor", "LessNum", false, true},
        {-4, -1, "-4", "-1", "RedDoor", "LessNum", false, true},
        {1, -3, "+1", "-3", "GreenDoor", "AddNum", true, true},
    };
    for (const SignCase& c : cases) {
        SCOPED_TRACE(c.value);
        const int effects = Effects(), sounds = Sounds();
        const int effect = Effects(c.effect), sound = Sounds(c.sound);
        Door& gate = MakeGate({.z = 5, .type = BaseDoorType::Range, .value = c.value, .tip = true});
        gate.OnceValue = c.onceValue;
        Tick();
        EXPECT_EQ(Text(gate.Num), c.num);
        EXPECT_EQ(Text(gate.OnceNum), c.once);
        ExpectColor(Pane(gate.DoorColor), c.green ? game::Color32(10, 255, 0, 255) : game::Color32(255, 11, 0, 255));
        ExpectColor(Pane(gate.TipColor), c.tipRed ? engine::Color(1, 0, 0, 1) : engine::Color(0, 0.75686276f, 1, 1));
        gate.Trigger();
        EXPECT_EQ(Effects(), effects + 1);
        EXPECT_EQ(Effects(c.effect), effect + 1);
        EXPECT_EQ(Sounds(), sounds + 1);
        EXPECT_EQ(Sounds(c.sound), sound + 1);
        world->Destroy(gate.GetGameObject());
        Tick();
    }
}

// Names: the localized term of the four types, nothing for any other; a number gate
// without planks (BaseProp) shows fixed words instead.
TEST_F(CourseTest, GateNames) {
    const std::pair<BaseDoorType, const char*> doors[] = {{BaseDoorType::Range, "Range"},
                                                           {BaseDoorType::Speed, "Speed"},
                                                           {BaseDoorType::Level, "Level"},
                                                           {BaseDoorType::Diamond, "Diamond"},
                                                           {BaseDoorType(9), ""}};
    for (auto [type, text] : doors) {
        Door& gate = MakeGate({.type = type});
        Tick();
        std::string expected = text[0] ? engine::Localization::Global().Get(Door::NameTerm(type)) : std::string();
        EXPECT_EQ(Text(gate.Name), expected) << text;
        EXPECT_EQ(Door::NameTerm(type).empty(), text[0] == 0);
    }
    EXPECT_EQ(game::BaseProp::NameText(BaseDoorType::Speed), "Rate");
    EXPECT_EQ(game::BaseProp::NameText(BaseDoorType::Range), "Range");
    EXPECT_EQ(game::BaseProp::NameText(BaseDoorType(-1)), "");
}

// A random gate keeps whatever its template shows, whatever its value or hits.
TEST_F(CourseTest, RandomGateNeverRewritesItsNumber) {
    auto& gate = MakeGate<game::RandomDoor>({.value = 5});
    gate.Num.Get()->SetText("?");
    gate.OnceValue = -9;
    gate.MaxValue = 20;
    Tick();
    gate.OnceAttack(nullptr, 1);
    EXPECT_EQ(gate.Value, -4);
    EXPECT_EQ(Text(gate.Num), "?");
    ExpectColor(Pane(gate.DoorColor), engine::Color::White());
}

// Three planks: targets come in plank order, each hit breaks one and throws its debris;
// then the pane is the target and hits raise Value up to MaxValue.
TEST_F(CourseTest, HitsBreakPlanksThenRaiseTheValue) {
    Door& gate = MakeGate({.z = 5, .value = -2, .planks = 4, .woodNum = 3});
    gate.OnceValue = 3;
    gate.MaxValue = 3;
    gate.IsTrap = true;
    Tick();
    game::DoorFragment& wood = *gate.Fragment.Get();
    engine::Transform& woodT = wood.GetTransform();
    EXPECT_FALSE(woodT.GetChild(0)->GetGameObject().IsActiveSelf());
    EXPECT_EQ(gate.WoodList.size(), 3u);

    for (int hit = 1; hit <= 3; ++hit) {
        EXPECT_EQ(gate.GetAttackTarget(10), woodT.GetChild(hit));
        gate.OnceAttack(nullptr, 10);
        EXPECT_EQ(wood.RemainingNum(), 3 - hit);
        EXPECT_FALSE(woodT.GetChild(hit)->GetGameObject().IsActiveSelf());
        EXPECT_EQ(gate.IsTrap, hit < 3);
    }
    EXPECT_EQ(gate.GetAttackTarget(10), &gate.DoorColor.Get()->GetTransform());
    gate.OnceAttack(nullptr, 10);
    EXPECT_EQ(gate.Value, 1);
    EXPECT_EQ(Text(gate.Num), "+1");
    ExpectColor(Pane(gate.DoorColor), gate.Green);
    gate.OnceAttack(nullptr, 10);
    EXPECT_EQ(gate.Value, 3);  // capped
    EXPECT_EQ(Effects("Bobobo"), 5);

    // Once open, the runner passes it for its raised value.
    player->Level = 4;
    PlaceRunner(0, 3);
    PlaceRunner(0, 5);
    EXPECT_EQ(player->Level, 7);
}

// A broken plank's debris group: every piece gets a body, is thrown away from the group's
// centre, and shrinks to 0.01 after two seconds.
TEST_F(CourseTest, DebrisFliesApartAndShrinks) {
    Door& gate = MakeGate({.z = 20, .planks = 2, .woodNum = 2});
    Tick();
    engine::Transform& group = *gate.Fragment.Get()->Chips.Get()->GetTransform().GetChild(0);
    gate.OnceAttack(nullptr, 1);  // breaks plank 0 (the first standing): debris group 0
    EXPECT_TRUE(group.GetGameObject().IsActiveSelf());
    EXPECT_FALSE(gate.Fragment.Get()->Chips.Get()->GetTransform().GetChild(1)->GetGameObject().IsActiveSelf());
    engine::Transform& a = *group.GetChild(0);
    engine::Transform& b = *group.GetChild(1);
    ASSERT_NE(a.GetGameObject().GetComponent<engine::Rigidbody>(), nullptr);
    ASSERT_NE(b.GetGameObject().GetComponent<engine::BoxCollider>(), nullptr);
    float gap0 = glm::length(a.Position() - b.Position());
    Tick(10);
    EXPECT_GT(glm::length(a.Position() - b.Position()), gap0 + 0.3f);
    EXPECT_LT(a.Position().x, group.Position().x);
    EXPECT_GT(b.Position().x, group.Position().x);
    Tick(60 * 3 + 5);
    EXPECT_NEAR(a.LocalScale().x, 0.01f, 1e-4f);
    // Debris falling through the gate's volume does not pass it.
    EXPECT_TRUE(gate.GetGameObject().IsActiveSelf());
}

// Nothing left to break: DestroyOnce does nothing; no Chips node: no debris, planks still fall.
TEST_F(CourseTest, FragmentEdges) {
    Door& gate = MakeGate({.planks = 2, .woodNum = 1, .chips = false});
    Tick();
    game::DoorFragment& wood = *gate.Fragment.Get();
    wood.DestroyOnce();
    EXPECT_EQ(wood.RemainingNum(), 0);
    wood.DestroyOnce();
    EXPECT_EQ(wood.RemainingNum(), 0);
    wood.SetNum(9);
    EXPECT_EQ(wood.RemainingNum(), 2);
    EXPECT_EQ(wood.CurrentItem(), nullptr);  // index -1: none
    wood.SetNum(1);
    EXPECT_EQ(wood.CurrentItem(), wood.GetTransform().GetChild(0));
}

// Pushes along the track: only OffsetNum of them, each OffsetValue further.
TEST_F(CourseTest, OffsetGateMovesOnItsFirstHitsOnly) {
    Door& gate = MakeGate({.z = 10, .value = 1});
    gate.IsOffset = true;
    gate.OffsetValue = 2;
    gate.OffsetNum = 2;
    gate.MaxValue = 5;
    Tick();
    float z[4];
    for (float& zi : z) {
        gate.OnceAttack(nullptr, 1);
        Tick(30);
        zi = gate.GetTransform().Position().z;
    }
    EXPECT_NEAR(z[0], 12, 1e-4f);
    EXPECT_NEAR(z[1], 14, 1e-4f);
    EXPECT_NEAR(z[2], 14, 1e-4f);
    EXPECT_NEAR(z[3], 14, 1e-4f);
    EXPECT_EQ(gate.OffsetNum, 0);
}

// A negative push count is raised to 0 when the gate is made.
TEST_F(CourseTest, NegativeOffsetNumIsRaisedToZero) {
    engine::GameObject& gate = world->CreateObject("Door");
    gate.AddComponent<engine::BoxCollider>(Vec3(1), true);
    // Fields set before the creation step, as the content loader does.
    auto& door = gate.AddComponent<Door>();
    door.OffsetNum = -3;
    door.Awake();
    EXPECT_EQ(door.OffsetNum, 0);
}

// A sliding gate sweeps between x = 1.76 and -1.76 over MoveTime, back and forth.
TEST_F(CourseTest, SlidingGateSweepsAcross) {
    Door& gate = MakeGate({.z = 10});
    gate.IsMove = true;
    gate.MoveTime = 1;
    Tick();
    Tick(59);
    EXPECT_NEAR(gate.GetTransform().Position().x, -1.76f, 0.1f);
    Tick(60);
    EXPECT_NEAR(gate.GetTransform().Position().x, 1.76f, 0.1f);
}

}  // namespace
}  // namespace testing_course
