// Course triggers driving the runner, and the gates that are not Door: the plain number
// gate, the machine's gate, the rebound barrier and the turning pair.
#include "tests/game/course/CourseFixture.h"

#include "game/course/BaseJump.h"
#include "game/course/DNAMachine.h"
#include "game/foundation/DataContral.h"
#include "game/foundation/SaveRecords.h"
#include "game/run/GameContral.h"

#include <gtest/gtest.h>

namespace testing_course {
namespace {

using game::BaseDoorType;
using game::TriggerType;

class AnyComponent : public engine::Component {};

// The change trigger turns the runner into the attack form and squashes itself; the win
// trigger clears the saved high score and ends the level (through its controller) as won,
// once.
TEST_F(CourseTest, ChangeThenWinWhileRunning) {
    engine::GameObject& change = MakeTrigger(TriggerType::Change, 4);
    MakeTrigger(TriggerType::Win, 9);
    game::DataContral::playerData->HighScore = 7;
    scene.StartPlay();
    RunAhead(1);
    for (int i = 0; i < 300 && player->GetTransform().Position().z < 4.6f; ++i) Tick();
    ASSERT_GT(player->GetTransform().Position().z, 4.5f);
    EXPECT_EQ(player->PlayerState, game::BasePlayerState::Attack);
    EXPECT_TRUE(player->m_AutoMoveForward);
    Tick(20);
    EXPECT_NEAR(change.GetTransform().LocalScale().y, -0.2f, 1e-4f);

    scene.input->Push(engine::InputEvent::Pointer(engine::InputEvent::Type::PointerUp, Width() * 0.5f, 360));
    for (int i = 0; i < 600 && !player->IsStop; ++i) Tick();  // runs on by itself to the win trigger
    ASSERT_TRUE(player->IsStop);
    EXPECT_GT(player->GetTransform().Position().z, 8.0f);
    EXPECT_FALSE(scene.attackPlayers[0]->IsPlay);
    EXPECT_EQ(Animator(0).GetInteger("State"), 1) << "the winning pose";
    Tick(30);
    EXPECT_TRUE(Animator(0).IsInState("Win")) << Animator(0).CurrentStateName();
    EXPECT_EQ(game::DataContral::playerData->HighScore, -1);
}

// Without a level controller there is no level to end: the win trigger only hides itself.
TEST_F(CourseTest, WinWithoutALevelControllerOnlyHidesTheTrigger) {
    engine::GameObject& win = MakeTrigger(TriggerType::Win, 5);
    world->Destroy(*scene.contral);
    Tick();
    ASSERT_EQ(nullptr, game::GameContral::Inst);
    game::DataContral::playerData->HighScore = 7;
    PlaceRunner(0, 3);
    PlaceRunner(0, 5);
    EXPECT_FALSE(win.GetComponent<engine::Collider>()->IsEnabled());
    EXPECT_EQ(game::DataContral::playerData->HighScore, -1);
    EXPECT_FALSE(player->IsStop);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(Animator(i).GetInteger("State"), 0) << "no finishing pose";
}

TEST_F(CourseTest, TrampolineEndAndDouble) {
    engine::GameObject& pad = MakeTrigger(TriggerType::Trampoline, 5);
    PlaceRunner(0, 3);
    PlaceRunner(0, 5);
    Tick(30);
    EXPECT_NEAR(pad.GetTransform().GetChild(0)->LocalScale().y, 0.7f, 1e-4f);
    EXPECT_EQ(Sounds(), 1);
    EXPECT_EQ(Sounds("Jump"), 1);
    EXPECT_TRUE(venom->IsPause);  // the long jump has begun
    EXPECT_TRUE(pad.IsActiveSelf());  // a pad stays for the next runner

    engine::GameObject& end = MakeTrigger(TriggerType::End, 40);
    engine::GameObject& twice = MakeTrigger(TriggerType::Double, 50);
    PlaceRunner(0, 38);
    PlaceRunner(0, 40);
    EXPECT_TRUE(scene.attackPlayers[0]->IsEnd);
    EXPECT_FALSE(end.GetComponent<engine::Collider>()->IsEnabled());
    PlaceRunner(0, 48);
    PlaceRunner(0, 50);
    EXPECT_FALSE(twice.IsActiveSelf());
}

// A jump pad launches once: the force for its height under the runner's doubled gravity,
// and the extra forward speed; its spring part comes back to full height.
TEST_F(CourseTest, JumpPadLaunchesOnce) {
    engine::GameObject& object = MakeTrigger(TriggerType::Trampoline, 5);
    object.GetTransform().GetChild(0)->SetLocalScale({1, 0.5f, 1});
    object.GetComponent<game::TriggerItem>()->SetEnabled(false);
    auto& pad = object.AddComponent<game::Trampoline>();
    pad.H = 2;
    pad.Foward = 8;
    EXPECT_NEAR(pad.GetPower(2), 717.6f, 0.1f);
    PlaceRunner(0, 3);
    PlaceRunner(0, 5);
    EXPECT_NEAR(player->FowardSpeed, 8.0f, 0.2f);
    EXPECT_FALSE(object.GetComponent<engine::Collider>()->IsEnabled());
    Tick(20);
    EXPECT_NEAR(object.GetTransform().GetChild(0)->LocalScale().y, 1.0f, 1e-4f);
}

// A body that is not the runner's does not set a trigger off.
TEST_F(CourseTest, OnlyTheRunnerSetsTriggersOff) {
    engine::GameObject& item = MakeTrigger(TriggerType::Num, 5);
    engine::GameObject& stranger = world->CreateObject("Stranger");
    stranger.GetTransform().SetPosition({0, 1, 5});
    stranger.AddComponent<engine::SphereCollider>(0.5f);
    Tick(2);
    EXPECT_TRUE(item.GetComponent<engine::Collider>()->IsEnabled());
    PlaceRunner(0, 5);
    EXPECT_FALSE(item.GetComponent<engine::Collider>()->IsEnabled());
}

// The plain gate: fixed name words, passed for its value with the same colour rules.
TEST_F(CourseTest, PlainNumberGate) {
    engine::GameObject& gate = world->CreateObject("Prop");
    gate.GetTransform().SetPosition({0, 0, 5});
    gate.AddComponent<engine::BoxCollider>(Vec3(2.4f, 3, 0.4f), true);
    AddText(gate, "Num");
    AddText(gate, "OnceNum");
    AddText(gate, "Name");
    Child(gate, "DoorColor").AddComponent<engine::MeshRenderer>();
    auto& prop = gate.AddComponent<game::BaseProp>();
    prop.DoorType = BaseDoorType::Speed;
    prop.Value = 2;
    player->Speed = 1;
    Tick();
    EXPECT_EQ(Text(prop.Name), "Rate");
    EXPECT_EQ(Text(prop.Num), "+2");
    EXPECT_EQ(Text(prop.OnceNum), "");
    PlaceRunner(0, 3);
    PlaceRunner(0, 5);
    EXPECT_EQ(player->Speed, 3.0f);
    EXPECT_FALSE(gate.IsActiveSelf());
    EXPECT_EQ(Effects(), 1);
    EXPECT_EQ(Effects("GreenDoor"), 1);
    EXPECT_EQ(Sounds(), 1);
    EXPECT_EQ(Sounds("AddNum"), 1);
}

// The machine's gate is closed and grey until its machine opens it; passing it closes the
// machine's other gates, pays its value and goes.
TEST_F(CourseTest, MachineGateOpensOnlyWhenTold) {
    engine::GameObject& machineObject = world->CreateObject("DNAMachine");
    machineObject.GetTransform().SetPosition({0, 0, 5});
    auto makeGate = [&](float x) -> game::OnlyNumDoor& {
        engine::GameObject& gate = Child(machineObject, "OnlyNumDoor");
        gate.GetTransform().SetLocalPosition({x, 0, 0});
        gate.AddComponent<engine::BoxCollider>(Vec3(2.4f, 3, 0.4f), true);
        AddText(gate, "Num");
        Child(gate, "DoorColor").AddComponent<engine::MeshRenderer>();
        auto& door = gate.AddComponent<game::OnlyNumDoor>();
        door.DoorType = BaseDoorType::Range;
        return door;
    };
    game::OnlyNumDoor& door = makeGate(0);
    game::OnlyNumDoor& other = makeGate(2.5f);
    makeGate(-2.5f);
    auto& machine = machineObject.AddComponent<game::DNAMachine>();
    ASSERT_EQ(machine.DoorList.size(), 3u);
    door.Init(&machine, 6);
    other.Init(&machine, 9);
    other.SetState(true);
    player->Range = 1;
    EXPECT_EQ(Text(door.Num), "+6");
    EXPECT_EQ(Pane(door.DoorColor).r, game::Color32(125, 125, 125, 255).r);

    PlaceRunner(0, 3);
    PlaceRunner(0, 5);
    EXPECT_EQ(player->Range, 1.0f);  // closed
    PlaceRunner(0, 3);
    door.SetState(true);
    EXPECT_EQ(Pane(door.DoorColor).g, 1.0f);
    PlaceRunner(0, 5);
    EXPECT_EQ(player->Range, 7.0f);
    EXPECT_FALSE(door.GetGameObject().IsActiveSelf());
    EXPECT_FALSE(other.m_Collider.Get()->IsEnabled()) << "the machine's other gates close";
    EXPECT_EQ(Sounds(), 1);
    EXPECT_EQ(Sounds("AddNum"), 1);
}

// The rebound barrier knocks the runner back when its venom body runs in, not its capsule.
TEST_F(CourseTest, ReboundBarrierAnswersTheVenomBodyOnly) {
    engine::GameObject& barrier = world->CreateObject("ReboundDoor");
    barrier.GetTransform().SetPosition({0, 1, 5});
    barrier.AddComponent<engine::BoxCollider>(Vec3(6, 2, 0.4f), true);
    barrier.AddComponent<game::ReboundDoor>();
    scene.StartPlay();
    PlaceRunner(0, 4.4f);  // the capsule touches; the body has no collider of its own yet
    EXPECT_EQ(Sounds(), 0);

    PlaceRunner(0, 1);
    venom->GetGameObject().AddComponent<engine::SphereCollider>(0.6f);
    PlaceRunner(0, 4.4f);
    EXPECT_EQ(Sounds(), 1);
    EXPECT_EQ(Sounds("Back"), 1);
    Tick(40);
    EXPECT_LT(player->GetTransform().Position().z, 3.0f);
}

// The turning pair faces about when its right half crosses the group's start x, and back.
TEST_F(CourseTest, RotatingPairTurnsRound) {
    engine::GameObject& group = world->CreateObject("RotateDoorGroup");
    engine::GameObject& right = Child(group, "Right");
    Child(group, "Left");
    auto& rotate = group.AddComponent<game::RotateDoorGroup>();
    Tick();
    EXPECT_TRUE(rotate.IsForward);
    right.GetTransform().SetPosition({-1, 0, 0});
    Tick();
    EXPECT_FALSE(rotate.IsForward);
    EXPECT_NEAR(std::abs(right.GetTransform().LocalEulerAngles().y), 180.0f, 1e-3f);
    EXPECT_NEAR(std::abs(rotate.Left.Get()->GetTransform().LocalEulerAngles().y), 180.0f, 1e-3f);
    right.GetTransform().SetPosition({0.5f, 0, 0});
    Tick();
    EXPECT_TRUE(rotate.IsForward);
    EXPECT_NEAR(right.GetTransform().LocalEulerAngles().y, 0.0f, 1e-3f);
}

}  // namespace
}  // namespace testing_course
