#include "RunFixture.h"
#include "tests/support/StateHash.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"

#include <cstdint>
#include <memory>

using namespace testing_run;
using engine::InputEvent;
using engine::Vec3;

namespace {

// One scripted run in a fresh world: drags, a trap, a jump pad, a long jump, the change to
// the attack form, a shake, the final stretch and the finish. Returns the hash of the
// runner's and the camera's state over every frame.
uint64_t PlayScriptedRun(float secondDragTo) {
    auto world = std::make_unique<engine::World>(11);
    game::RunTestScene scene = game::BuildRunTestScene(*world);
    game::MainPlayer& player = *scene.player;
    engine::Input& input = *scene.input;
    auto pointer = [&](uint64_t frame, InputEvent::Type type, float x) {
        input.ScriptAtFrame(frame, InputEvent::Pointer(type, x, ScreenY));
    };
    pointer(5, InputEvent::Type::PointerDown, 640);
    for (uint64_t f = 6; f <= 40; ++f) pointer(f, InputEvent::Type::PointerMove, 640.0f + float(f - 5) * 9.0f);
    pointer(60, InputEvent::Type::PointerUp, 955);
    pointer(80, InputEvent::Type::PointerDown, 900);
    for (uint64_t f = 126; f <= 146; ++f)  // after the knock-back, which takes the target at its end
        pointer(f, InputEvent::Type::PointerMove, 900.0f + (secondDragTo - 900.0f) * float(f - 125) / 21.0f);
    pointer(200, InputEvent::Type::PointerUp, secondDragTo);

    testing_support::StateHash hash;
    scene.StartPlay();
    for (int frame = 1; frame <= 420; ++frame) {
        if (frame == 100) player.Hit(player.GetTransform().Position() + Vec3(0.5f, 0, 2));
        if (frame == 130) player.Jump(0.0f, 6.0f);
        if (frame == 150) player.Jump();
        if (frame == 240) player.Change();
        if (frame == 260) player.Jump(300.0f, 2.0f);
        if (frame == 300) scene.camera->Shake();
        if (frame == 340) player.ToEnd();
        if (frame == 400) player.Finish(true);
        world->Tick(Dt);
        hash.Add(player.GetTransform().Position());
        hash.Add(player.m_Speed);
        hash.Add(player.m_TargetPosition);
        hash.Add(scene.camera->GetTransform().Position());
        hash.Add(scene.camera->GetTransform().Forward());
        hash.Add(scene.cam->GetTransform().Forward());
    }
    return hash.Value();
}

// Without the fixture's scene: its drag input would be the one instance.
class RunDeterminism : public testing_foundation::FoundationTest {};

TEST_F(RunDeterminism, SameInputGivesTheSameRun) {
    uint64_t first = PlayScriptedRun(400);
    uint64_t second = PlayScriptedRun(400);
    EXPECT_EQ(first, second);
    EXPECT_NE(first, PlayScriptedRun(420));  // the hash does see the input
    // Pinned: a different value is a change of behaviour. Update it only on purpose, with the
    // reason in the commit message.
    EXPECT_EQ(0xbe051d9df18cb399ull, first);
}

}  // namespace
