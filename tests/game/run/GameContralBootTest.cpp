// The whole game headless: the boot reaches the run scene, whose controller builds the
// map of the saved level (or the test level), opens the main panel, and plays on Start.
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "game/course/EndItem.h"
#include "game/run/CameraControl.h"
#include "game/run/GameContral.h"
#include "game/run/MainPlayer.h"
#include "game/tentacles/AttackPlayer.h"
#include "game/ui/panels/FinishPanels.h"
#include "game/ui/panels/MainPanel.h"
#include "game/ui/panels/NewColorPanel.h"
#include "game/ui/root/UIRoot.h"
#include "tests/game/boot/BootFixture.h"

#include <algorithm>
#include <vector>

using namespace game;

namespace {

class GameContralBoot : public testing_boot::BootTest {
protected:
    // Boots and ticks until the run level's controller is ready.
    GameContral* BootToLevel(game::GameHostOptions options = {}) {
        Boot(options);
        if (TickUntil([] { return GameContral::Inst && GameContral::Inst->IsReady; }) < 0) return nullptr;
        return GameContral::Inst;
    }
};

TEST_F(GameContralBoot, BootReachesTheRunSceneWithTheFirstMapAndPlaysOnStart) {
    engine::LogCapture log;
    GameContral* contral = BootToLevel();
    ASSERT_NE(nullptr, contral) << "the run level never became ready";
    EXPECT_EQ("S1", SceneName());
    ASSERT_NE(nullptr, contral->Map);
    EXPECT_EQ("Map1", contral->Map->Name());
    EXPECT_GE(contral->Doors.size(), 4u);
    ASSERT_NE(nullptr, contral->player);
    EXPECT_EQ(contral->player, GameContral::RunLevelPlayer());
    // The clone forms stand behind the main one, each on its own side so it shows, and
    // search from where the main form searches (their Offset makes up the distance).
    ASSERT_EQ(3u, contral->player->AttackPlayerList.size());
    const AttackPlayer* main = contral->player->AttackPlayerList[0].Get();
    ASSERT_NE(nullptr, main);
    EXPECT_EQ(0.0f, main->Offset);
    for (int i = 1; i < 3; ++i) {
        const AttackPlayer* clone = contral->player->AttackPlayerList[size_t(i)].Get();
        ASSERT_NE(nullptr, clone);
        const engine::Vec3 at = clone->GetTransform().LocalPosition() - main->GetTransform().LocalPosition();
        EXPECT_LT(at.z, 0.0f) << "clone " << i;
        EXPECT_GT(std::abs(at.x), 0.3f) << "clone " << i << " hides inside the main form";
        EXPECT_NEAR(-at.z, clone->Offset, 1e-4f) << "clone " << i;
    }
    const float x1 = contral->player->AttackPlayerList[1].Get()->GetTransform().LocalPosition().x;
    const float x2 = contral->player->AttackPlayerList[2].Get()->GetTransform().LocalPosition().x;
    EXPECT_LT(x1 * x2, 0.0f) << "the two clones stand on opposite sides";
    MainPanel* panel = UIRoot::Inst ? UIRoot::Inst->Get<MainPanel>() : nullptr;
    ASSERT_NE(nullptr, panel);
    EXPECT_TRUE(panel->StartBtn->GetGameObject().IsActiveSelf());  // level 1: no offer

    panel->StartBtnCB();
    const float z0 = contral->player->GetTransform().Position().z;
    auto* input = World().GetSystem<engine::Input>();
    ASSERT_NE(nullptr, input);
    input->Push(engine::InputEvent::Pointer(engine::InputEvent::Type::PointerDown, 270, 480));
    TickUntil([] { return false; }, 190);  // about three seconds of game clock
    EXPECT_GT(contral->player->GetTransform().Position().z, z0 + 3.0f);
    EXPECT_GE(contral->PlayTime, 2);
    EXPECT_LE(contral->PlayTime, 4);
    // The player sees through the rig itself: the scene's camera sits where the running preset
    // puts the rig (height and distance from the head), not at a further offset of its own.
    ASSERT_NE(nullptr, CameraControl::Inst);
    engine::Camera* camera = engine::Camera::Main(World());
    ASSERT_NE(nullptr, camera);
    const engine::Vec3 fromHead = camera->GetTransform().Position() - contral->player->GetPlayerTop();
    EXPECT_NEAR(fromHead.y, CameraControl::Inst->CurrentOffset().y, 1e-3f);
    EXPECT_NEAR(fromHead.z, CameraControl::Inst->CurrentOffset().z, 1e-3f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(GameContralBoot, TheTestLevelPicksItsMap) {
    game::GameHostOptions options;
    options.level = 3;
    GameContral* contral = BootToLevel(options);
    ASSERT_NE(nullptr, contral);
    ASSERT_NE(nullptr, contral->Map);
    EXPECT_EQ("Map3", contral->Map->Name());
}

}  // namespace

namespace {

// Held down the middle of the first map, the runner passes the course, turns at the change
// trigger and punches into the end rows; the level ends there (a block still standing in its
// way) or at the win trigger past them, and the level-end hand-over follows.
TEST_F(GameContralBoot, TheFirstMapCanBeRunIntoItsEndRows) {
    GameContral* contral = BootToLevel();
    ASSERT_NE(nullptr, contral);
    MainPanel* panel = UIRoot::Inst->Get<MainPanel>();
    ASSERT_NE(nullptr, panel);
    panel->StartBtnCB();
    World().GetSystem<engine::Input>()->Push(
        engine::InputEvent::Pointer(engine::InputEvent::Type::PointerDown, 270, 480));
    auto ended = [] { return UIRoot::Inst->Get<NewColorPanel>() || UIRoot::Inst->Get<FristFinishPanel>(); };
    const int frames = TickUntil(ended, 60 * 60);
    ASSERT_GT(frames, 0) << "the level never ended; the runner stopped at z = "
                         << contral->player->GetTransform().Position().z;
    EXPECT_GT(contral->player->GetTransform().Position().z, 115.0f);
    // A broken block raises HighScore to its row, a win resets it: count the broken blocks.
    std::vector<EndItem*> blocks;
    contral->Map->GetComponentsInChildren(blocks, true);
    EXPECT_GE(std::count_if(blocks.begin(), blocks.end(), [](const EndItem* b) { return b->Value <= 0; }), 1)
        << "no end block broke";
    EXPECT_GE(DataContral::Player->GetEventNum("level_finish", false), 1);
}

}  // namespace
