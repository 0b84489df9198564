// Shared set-up for run tests: the foundation's tables and a fresh player, the headless run
// scene (ground, runner with stand-in bodies, camera rig, drag input) and finger helpers.
// Frames are 1/60 s.
#pragma once
#include "engine/input/Input.h"
#include "game/run/CameraControl.h"
#include "game/run/GameContral.h"
#include "game/run/InputManager.h"
#include "game/run/MainPlayer.h"
#include "game/run/RunSeams.h"
#include "game/run/RunTestScene.h"
#include "tests/game/foundation/FoundationFixture.h"

namespace testing_run {

inline constexpr float Dt = 1.0f / 60.0f;
inline constexpr float ScreenY = 360.0f;

class RunTest : public testing_foundation::FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        scene = game::BuildRunTestScene(*world);
        player = scene.player;
        camera = scene.camera;
    }
    void TearDown() override {
        game::RunSeams::Reset();
        FoundationTest::TearDown();
    }

    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) world->Tick(Dt);
    }
    void Push(engine::InputEvent::Type type, float x) {
        scene.input->Push(engine::InputEvent::Pointer(type, x, ScreenY));
    }
    void Down(float x) { Push(engine::InputEvent::Type::PointerDown, x); }
    void MoveTo(float x) { Push(engine::InputEvent::Type::PointerMove, x); }
    void Up(float x) { Push(engine::InputEvent::Type::PointerUp, x); }
    // Finger down at x and held still for the given frames (the down frame included).
    void Hold(float x, int frames) {
        Down(x);
        Tick(frames);
    }
    // Drags from x0 to x1 in equal steps over `frames` frames after a still down frame,
    // then lifts the finger (the up frame is ticked too).
    void Drag(float x0, float x1, int frames) {
        Down(x0);
        Tick();
        for (int i = 1; i <= frames; ++i) {
            MoveTo(x0 + (x1 - x0) * float(i) / float(frames));
            Tick();
        }
        Up(x1);
        Tick();
    }
    float Width() const { return float(scene.input->ScreenWidth()); }

    game::RunTestScene scene;
    game::MainPlayer* player = nullptr;
    game::CameraControl* camera = nullptr;
};

}  // namespace testing_run
