#include "RunFixture.h"

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TubeRenderer.h"
#include "engine/ui/Text.h"
#include "game/foundation/Const.h"
#include "game/fx/GravityControl.h"
#include "game/tentacles/BaseTentacle.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

using namespace testing_run;
using game::BaseDoorType;
using game::BasePlayerState;
using game::CameraAnglePreset;
using engine::Vec3;

namespace {

float RunnerX(const game::MainPlayer& p) { return p.GetTransform().Position().x; }
float RunnerY(const game::MainPlayer& p) { return p.GetTransform().Position().y; }
float RunnerZ(const game::MainPlayer& p) { return p.GetTransform().Position().z; }

struct MotionCase {
    const char* name;
    bool started;  // Start pressed (dragging enabled)
    int heldFrames;
    int releasedFrames;
    float speed;
    float z;
};

void PrintTo(const MotionCase& c, std::ostream* os) { *os << c.name; }

class RunnerMotion : public RunTest, public ::testing::WithParamInterface<MotionCase> {};

// Accelerates from 0 to 5 at 20 units/s² only while the finger is down, and coasts to a
// stop at 20 units/s² once it is lifted.
TEST_P(RunnerMotion, AcceleratesWhileHeldAndCoastsToAStop) {
    const MotionCase& c = GetParam();
    if (c.started) scene.StartPlay();
    if (c.heldFrames > 0) {
        Hold(640, c.heldFrames);
        Up(640);
    }
    Tick(c.releasedFrames);
    EXPECT_NEAR(player->m_Speed, c.speed, 1e-4f);
    EXPECT_NEAR(RunnerZ(*player), c.z, 1e-3f);
    EXPECT_NEAR(RunnerX(*player), 0.0f, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Table, RunnerMotion,
                         ::testing::Values(MotionCase{"BeforeStartTheFingerDoesNothing", false, 30, 0, 0, 0},
                                           MotionCase{"FingerUpStaysPut", true, 0, 30, 0, 0},
                                           MotionCase{"HeldAnEighthSecond", true, 8, 0, 8.0f / 3.0f, 0.2f},
                                           MotionCase{"HeldAQuarterSecondReachesFive", true, 15, 0, 5, 2.0f / 3.0f},
                                           MotionCase{"HeldThenCruising", true, 75, 0, 5, 2.0f / 3.0f + 5.0f},
                                           MotionCase{"ReleasedPartWay", true, 15, 6, 3, 2.0f / 3.0f + 23.0f / 60.0f},
                                           MotionCase{"ReleasedStopsInAQuarterSecond", true, 15, 15, 0, 1.25f},
                                           MotionCase{"StaysStopped", true, 15, 60, 0, 1.25f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct DragCase {
    const char* name;
    float cameraHeight;
    float fromFraction, toFraction;  // of the screen width
    float startTarget, target;
};

void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

class RunnerDrag : public RunTest, public ::testing::WithParamInterface<DragCase> {};

// A quarter-screen drag moves the lateral target 2 units at camera height 6 or below and up
// to 3 units at height 12 or above; the target never leaves the track.
TEST_P(RunnerDrag, MovesTheLateralTargetByTheDragTimesTheHeightGain) {
    const DragCase& c = GetParam();
    scene.StartPlay();
    Tick(40);  // the switch to the run's framing is over
    camera->m_Offset.y = c.cameraHeight - (player->GetPlayerTop().y + camera->m_PresetOffsets[1].y);
    Tick();
    ASSERT_NEAR(camera->GetH(), c.cameraHeight, 1e-4f);
    // The pointer rests elsewhere first: the press frame itself must move nothing.
    MoveTo(10);
    Tick();
    player->m_TargetPosition = c.startTarget;
    Drag(c.fromFraction * Width(), c.toFraction * Width(), 8);
    EXPECT_NEAR(player->m_TargetPosition, c.target, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Table, RunnerDrag,
                         ::testing::Values(DragCase{"QuarterAtHeight6", 6, 0.5f, 0.75f, 0, 2},
                                           DragCase{"QuarterAtHeight12", 12, 0.5f, 0.75f, -2, 1},
                                           DragCase{"QuarterAtHeight9", 9, 0.5f, 0.75f, -2, 0.5f},
                                           DragCase{"QuarterBelowHeight6", 3, 0.5f, 0.75f, -2, 0},
                                           DragCase{"QuarterAboveHeight12", 20, 0.5f, 0.75f, -2, 1},
                                           DragCase{"QuarterLeftAtHeight12", 12, 0.5f, 0.25f, 2, -1},
                                           DragCase{"QuarterClampsAtTheEdge", 12, 0.5f, 0.75f, 0, 2.5f},
                                           DragCase{"FullWidthRightClamps", 6, 0.0f, 1.0f, 0, 2.5f},
                                           DragCase{"FullWidthLeftClamps", 12, 1.0f, 0.0f, 0, -2.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The glide closes on the target by at most step × 4 per frame: a standing runner does not
// glide, a running one never overshoots.
TEST_F(RunTest, GlideIsProportionalToForwardSpeed) {
    player->m_TargetPosition = 2;
    player->m_HasInput = true;
    player->m_TargetSpeed = 0;
    Tick(10);
    EXPECT_EQ(RunnerX(*player), 0.0f);

    player->m_TargetSpeed = 5;
    player->m_Speed = 5;
    Tick();
    EXPECT_NEAR(RunnerX(*player), 5.0f * Dt * 4.0f, 1e-5f);
    float highest = 0;
    for (int i = 0; i < 90; ++i) {
        Tick();
        highest = std::max(highest, RunnerX(*player));
    }
    EXPECT_LE(highest, 2.0f);
    EXPECT_NEAR(RunnerX(*player), 2.0f, 1e-3f);
}

TEST_F(RunTest, DragWithoutTrackWidthLogsAndCannotMove) {
    engine::LogCapture log;
    player->m_MaxXPosition = 0;
    player->SetDeltaPosition(0.5f);
    player->SetDeltaPosition(0.5f);
    EXPECT_EQ(log.Count("Player cannot move because SetMaxXPosition has never been called"), 2);
    EXPECT_EQ(player->m_TargetPosition, 0.0f);
}

struct HitCase {
    const char* name;
    float runnerX;
    Vec3 from;  // relative to the runner
    float endX, endZ;
};

void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }

class RunnerHit : public RunTest, public ::testing::WithParamInterface<HitCase> {};

// Pushed 3 units away from the hit over 0.4 s (out-quad), x kept on the track; the lateral
// target then sits where the push ended, so a held finger causes no drift back.
TEST_P(RunnerHit, KnocksBackThreeUnitsAndLeavesNoDrift) {
    const HitCase& c = GetParam();
    player->m_XPos = player->m_TargetPosition = c.runnerX;
    Tick();
    const int sounds = Sounds();
    player->Hit(player->GetTransform().Position() + c.from, 2.0f);
    EXPECT_EQ(Sounds("Back"), 1);
    EXPECT_EQ(Sounds(), sounds + 1);
    Tick(12);  // 0.2 s: out-quad is three quarters of the way (the transform follows next frame)
    EXPECT_NEAR(player->m_XPos, c.runnerX + (c.endX - c.runnerX) * 0.75f, 1e-3f);
    EXPECT_NEAR(player->m_ZPos, c.endZ * 0.75f, 1e-3f);
    Tick(13);
    EXPECT_NEAR(RunnerX(*player), c.endX, 1e-4f);
    EXPECT_NEAR(RunnerZ(*player), c.endZ, 1e-4f);
    EXPECT_NEAR(player->m_TargetPosition, c.endX, 1e-4f);

    scene.StartPlay();
    Hold(640, 30);
    EXPECT_NEAR(RunnerX(*player), c.endX, 1e-4f);
    EXPECT_GT(RunnerZ(*player), c.endZ + 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Table, RunnerHit,
                         ::testing::Values(HitCase{"TrapStraightAhead", 1, {0, 0, 2}, 1, -3},
                                           HitCase{"FromBehindLeft", 0, {-3, 0.5f, -4}, 1.8f, 2.4f},
                                           HitCase{"PushedOffTheEdgeIsClamped", 2, {-2, 0, 0}, 2.5f, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunTest, HitOnTheRunnerItselfDoesNotMoveIt) {
    player->Hit(player->GetTransform().Position());
    Tick(30);
    EXPECT_NEAR(RunnerZ(*player), 0.0f, 1e-6f);
    EXPECT_NEAR(RunnerX(*player), 0.0f, 1e-6f);
}

// A pad's extra forward speed starts at `foward` and falls linearly to 0 over a second; a
// second pad replaces the first.
TEST_F(RunTest, JumpPadGivesDecayingForwardSpeed) {
    player->Jump(0.0f, 10.0f);
    EXPECT_EQ(player->FowardSpeed, 10.0f);
    Tick(30);
    EXPECT_NEAR(player->FowardSpeed, 5.0f, 1e-3f);
    player->Jump(0.0f, 8.0f);
    Tick(30);
    EXPECT_NEAR(player->FowardSpeed, 4.0f, 1e-3f);
    Tick(31);
    EXPECT_EQ(player->FowardSpeed, 0.0f);
    // Integral: about 10 × 0.5 × 0.75 + 8 × 0.5 (discrete frames add a little).
    EXPECT_NEAR(RunnerZ(*player), 3.75f + 4.0f, 0.15f);
    EXPECT_EQ(player->m_Speed, 0.0f);
}

TEST_F(RunTest, JumpPadThrowsTheRunnerUpOnceItIsPhysical) {
    player->Change();
    Tick(10);
    float ground = RunnerY(*player);
    player->Jump(600.0f, 0.0f);
    float highest = ground;
    for (int i = 0; i < 30; ++i) {
        Tick();
        highest = std::max(highest, RunnerY(*player));
    }
    EXPECT_GT(highest, ground + 1.0f);
}

// The long jump: 15 units forward in 1.5 s, up to height 6 at half time and back down, the
// head lifted by 2 and settled again, the body paused for the flight.
TEST_F(RunTest, LongJumpFliesFifteenUnitsAndLandsWhereItStarted) {
    engine::Transform* head = player->VenomHead();
    ASSERT_NE(head, nullptr);
    float h0 = head->LocalPosition().y;
    player->m_XPos = 1.0f;
    player->m_HasInput = true;
    player->Jump();
    EXPECT_FALSE(player->m_HasInput);
    EXPECT_TRUE(venom->IsPause);
    Tick(27);
    EXPECT_NEAR(head->LocalPosition().y, h0 + 2.0f, 1e-4f);
    Tick(18);
    EXPECT_NEAR(RunnerY(*player), 6.0f, 1e-4f);
    EXPECT_NEAR(player->m_ZPos, 7.5f, 1e-3f);
    EXPECT_TRUE(venom->IsPause) << "paused for the whole flight";
    Tick(46);
    EXPECT_NEAR(RunnerY(*player), 0.0f, 1e-4f);
    EXPECT_NEAR(RunnerZ(*player), 15.0f, 1e-4f);
    EXPECT_FALSE(venom->IsPause);
    EXPECT_EQ(player->m_TargetPosition, player->m_XPos);
    Tick(30);
    EXPECT_NEAR(head->LocalPosition().y, h0, 1e-4f);
}

TEST_F(RunTest, ChangeTurnsTheRunnerIntoTheAttackForm) {
    // (The main panel's part is in the panel's tests.)
    scene.StartPlay();
    Hold(640, 30);
    Up(640);
    Vec3 at = player->GetTransform().Position();
    const int effects = Effects();
    player->Change();

    EXPECT_EQ(player->PlayerState, BasePlayerState::Attack);
    EXPECT_FALSE(venom->GetGameObject().IsActiveSelf());
    EXPECT_TRUE(scene.attackPlayers[0]->GetGameObject().IsActiveSelf());
    EXPECT_TRUE(scene.attackPlayers[0]->IsPlay) << "shown and punching";
    EXPECT_FALSE(scene.attackPlayers[1]->GetGameObject().IsActiveSelf());
    EXPECT_EQ(camera->m_CameraAnglePreset, CameraAnglePreset::Attack);
    EXPECT_EQ(camera->OldCameraAnglePreset, CameraAnglePreset::Tentacles);
    EXPECT_EQ(Effects(), effects + 1);
    std::vector<engine::Transform*> change = Playing("Transform");
    ASSERT_EQ(change.size(), 1u);
    EXPECT_EQ(change[0]->Position(), at + Vec3(0, 2, 0));
    auto* body = player->m_Rigidbody.Get();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->IsKinematic());
    EXPECT_TRUE(body->UseGravity());
    auto* gravity = player->GetComponent<game::GravityControl>();
    ASSERT_NE(gravity, nullptr);
    EXPECT_NEAR(gravity->GravityScale.y, -9.81f * game::Const::PlayerGravityScale, 1e-4f);

    // Runs on by itself, slowing from 5 to the attack speed of 4, on the ground.
    float z = RunnerZ(*player);
    Tick(60);
    EXPECT_NEAR(player->m_Speed, 4.0f, 1e-5f);
    Tick(60);
    EXPECT_NEAR(RunnerZ(*player) - z, 4.0f * 2.0f + 0.5f * 0.05f, 0.1f);
    EXPECT_NEAR(RunnerY(*player), 0.0f, 0.05f);

    // In the attack form a knock-back also reaches the main attack body: it plays its hit.
    player->Hit(player->GetTransform().Position() + Vec3(0, 0, 1));
    Tick(6);
    EXPECT_TRUE(Animator(0).IsInState("Hit")) << Animator(0).CurrentStateName();
}

TEST_F(RunTest, ThrownRunnerFallsWithThreeTimesGravity) {
    player->GetTransform().SetPosition({0, 3, 0});
    Tick();
    player->Change();
    Tick(12);  // 0.2 s: ten physics steps
    float drop = 3.0f - RunnerY(*player);
    // Three times gravity over 0.2 s drops about 0.59 (0.65 in ten semi-implicit steps);
    // plain gravity would be about 0.2.
    EXPECT_GT(drop, 0.5f);
    EXPECT_LT(drop, 0.75f);
}

TEST_F(RunTest, ToEndAndFinishStopTheRun) {
    player->Change();
    Tick(30);
    player->ToEnd();
    auto* body = player->m_Rigidbody.Get();
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_FALSE(body->UseGravity());
    EXPECT_EQ(camera->m_CameraAnglePreset, CameraAnglePreset::End);
    EXPECT_EQ(camera->OldCameraAnglePreset, CameraAnglePreset::Attack);
    for (auto* a : scene.attackPlayers) EXPECT_TRUE(a->IsEnd);
    float z = RunnerZ(*player);
    Tick(30);
    EXPECT_GT(RunnerZ(*player), z + 1.0f);  // still running on by itself

    player->Finish(true);
    EXPECT_FALSE(player->m_AutoMoveForward);
    EXPECT_TRUE(player->IsStop);
    for (auto* a : scene.attackPlayers) {
        EXPECT_FALSE(a->IsPlay) << a->Name() << ": punching stopped";
        EXPECT_EQ(a->animator.Get()->GetInteger("State"), 1) << a->Name() << ": the winning pose";
    }
    Tick(12);
    EXPECT_TRUE(Animator(0).IsInState("Win")) << Animator(0).CurrentStateName();
    z = RunnerZ(*player);
    scene.inputManager->SetReady(true);
    Hold(640, 30);
    EXPECT_EQ(RunnerZ(*player), z);
}

// (The level tip the main panel hands out is checked in the panel's tests.)
TEST_F(RunTest, InitReadsTheRunNumbersFromTheSaveAndSetsUpTheBodies) {
    Info().LevelAddition = 3;
    for (auto* a : scene.attackPlayers) a->Show();  // Init hides them again
    player->Init(false);

    const game::SkinData& skin = World().CurrentSkinData();
    EXPECT_EQ(player->Level, skin.Level + int(World().Level.Value()) + 3);
    EXPECT_FLOAT_EQ(player->Speed, World().Speed.Value() + float(skin.Speed));
    EXPECT_FLOAT_EQ(player->Range, World().Range.Value() + skin.Range);
    EXPECT_EQ(player->PlayerState, BasePlayerState::Tentacle);
    EXPECT_EQ(player->m_TargetSpeed, 5.0f);
    EXPECT_EQ(nullptr, player->UITip.Get());  // no main panel open
    EXPECT_TRUE(venom->IsInit);
    EXPECT_EQ(venom->InitNum, player->Level / 5);
    EXPECT_EQ(LiveTentacles(), std::min(player->Level / 5, 50) + 2) << "the body grown to its number";
    for (auto* a : scene.attackPlayers) {
        EXPECT_EQ(a->Player.Get(), player) << a->Name() << ": set up for this runner";
        EXPECT_FALSE(a->GetGameObject().IsActiveSelf()) << a->Name();
        EXPECT_FALSE(a->IsPlay) << a->Name();
        EXPECT_EQ(a->CurrentLevel, player->Level) << a->Name();
    }
}

// Bought speed and range levels must be felt by the attack form: halfway up the shipped tables
// it punches clearly faster and reaches clearly further than with nothing bought.
TEST_F(RunTest, BoughtSpeedAndRangePunchFasterAndReachFurther) {
    player->Init(false);
    game::AttackPlayer* form = scene.attackPlayers[0];
    const float interval = form->Speed, reach = form->AttRange;
    World().Speed.LV(55);
    World().Range.LV(55);
    player->Init(false);
    EXPECT_LT(form->Speed, interval * 0.8f) << "seconds between punches";
    EXPECT_GT(form->AttRange, reach + 1.0f) << "reach in units";
}

// In a boss level the runner is in the attack form from the start and never moves forward:
// it only glides sideways.
TEST_F(RunTest, BossRunnerOnlyGlidesSideways) {
    player->Init(true);
    EXPECT_EQ(player->PlayerState, BasePlayerState::Attack);
    EXPECT_FALSE(venom->GetGameObject().IsActiveSelf());
    EXPECT_TRUE(scene.attackPlayers[0]->GetGameObject().IsActiveSelf());
    EXPECT_FALSE(scene.attackPlayers[0]->IsPlay) << "shown at the start of play";
    scene.StartPlay();
    EXPECT_FALSE(player->IsGoForward);
    EXPECT_EQ(player->m_TargetSpeed, 4.0f);
    EXPECT_TRUE(scene.attackPlayers[0]->IsPlay);
    Drag(640, 960, 8);
    EXPECT_GT(player->m_TargetPosition, 2.0f);
    Hold(960, 60);
    EXPECT_EQ(RunnerZ(*player), 0.0f);
    EXPECT_NEAR(RunnerX(*player), player->m_TargetPosition, 0.01f);
}

struct NumberCase {
    const char* name;
    BaseDoorType type;
    int value;
    int level;
    float speed, range;
    int wantLevel;
    float wantSpeed, wantRange, wantInterval, wantReach;
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.name; }

class RunnerNumbers : public RunTest, public ::testing::WithParamInterface<NumberCase> {};

// Gates change one number, never below its floor, and the bodies follow at once.
TEST_P(RunnerNumbers, GateChangesOneNumberAndTheBodiesFollow) {
    const NumberCase& c = GetParam();
    player->Level = c.level;
    player->Speed = c.speed;
    player->Range = c.range;
    player->AdjustNum(c.type, c.value);
    EXPECT_EQ(player->Level, c.wantLevel);
    EXPECT_FLOAT_EQ(player->Speed, c.wantSpeed);
    EXPECT_FLOAT_EQ(player->Range, c.wantRange);
    EXPECT_EQ(venom->InitNum, c.wantLevel / 5);
    EXPECT_EQ(LiveTentacles(), c.wantLevel / 5 + 2);
    for (auto* a : scene.attackPlayers) {
        EXPECT_EQ(a->CurrentLevel, c.wantLevel);
        EXPECT_NEAR(a->Speed, c.wantInterval, 1e-6f);
        EXPECT_NEAR(a->AttRange, c.wantReach, 1e-5f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, RunnerNumbers,
    ::testing::Values(NumberCase{"LevelDropFloorsAtOne", BaseDoorType::Level, -10, 5, 0, 0, 1, 0, 0, 0.5f, 7.8f},
                      NumberCase{"LevelGain", BaseDoorType::Level, 7, 5, 0, 0, 12, 0, 0, 0.5f, 7.8f},
                      NumberCase{"LevelToTwentyGrowsTheBody", BaseDoorType::Level, 10, 10, 0, 0, 20, 0, 0, 0.5f, 7.8f},
                      NumberCase{"SpeedDropFloorsAtZero", BaseDoorType::Speed, -100, 1, 30, 0, 1, 0, 0, 0.5f, 7.8f},
                      NumberCase{"SpeedSetsTheInterval", BaseDoorType::Speed, 300, 1, 100, 0, 1, 400, 0, 0.3f, 7.8f},
                      NumberCase{"IntervalFloorsAtATenth", BaseDoorType::Speed, 1000, 1, 0, 0, 1, 1000, 0, 0.1f, 7.8f},
                      NumberCase{"RangeSetsTheReach", BaseDoorType::Range, 50, 1, 0, 20, 1, 0, 70, 0.5f, 8.5f},
                      NumberCase{"RangeDropFloorsAtZero", BaseDoorType::Range, -10, 1, 0, 5, 1, 0, 0, 0.5f, 7.8f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunTest, LevelDropWithoutTheTipTemplateLogsOnce) {
    engine::LogCapture log;
    player->Level = 20;
    player->AdjustNum(BaseDoorType::Level, -3);
    player->AdjustNum(BaseDoorType::Level, -3);
    EXPECT_EQ(player->Level, 14);
    // Logged once per process: this test may not be the first to drop a level.
    EXPECT_LE(log.Count("AttackTip"), 1);
}

TEST_F(RunTest, DiamondGateAddsMoney) {
    float before = World().Money();
    player->AdjustNum(BaseDoorType::Diamond, 7);
    EXPECT_FLOAT_EQ(World().Money(), before + 7);
    // With the main panel open the money goes through it (see the panel's tests).
}

TEST_F(RunTest, ExtraAttackBodiesAndSkinsReachTheBodies) {
    player->AddDoublePerson();
    player->AddTriplePerson();
    for (size_t i : {1u, 2u}) {
        EXPECT_TRUE(scene.attackPlayers[i]->GetGameObject().IsActiveSelf()) << i;
        EXPECT_TRUE(scene.attackPlayers[i]->IsPlay) << i;
    }
    EXPECT_FALSE(scene.attackPlayers[0]->GetGameObject().IsActiveSelf());

    // A new colour reaches the body's tentacles and every attack form.
    const engine::MaterialPtr before = venom->SkinMat;
    Info().CurrentColorIndex = 1;
    player->RefreshSkin();
    ASSERT_NE(venom->SkinMat, nullptr);
    EXPECT_NE(venom->SkinMat, before);
    for (auto& ref : venom->Tentacles) {
        if (auto* t = ref.Get()) {
            EXPECT_EQ(t->MeshRenderer->SharedMaterial(), venom->SkinMat);
        }
    }
    for (auto* a : scene.attackPlayers) EXPECT_EQ(a->SkinMat, game::DataContral::Config.PersonSkins.at(1)) << a->Name();
}

TEST_F(RunTest, SecondInputManagerRemovesItself) {
    engine::GameObject& other = world->CreateObject("InputManager2");
    other.AddComponent<game::InputManager>();
    Tick();
    EXPECT_EQ(game::InputManager::Instance(), scene.inputManager);
    EXPECT_EQ(world->Find("InputManager2"), nullptr);
}

}  // namespace
