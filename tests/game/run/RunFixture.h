// Shared set-up for run tests: the foundation's tables and a fresh player, the game's
// registrations over the shipped content, the headless run scene (ground, runner with its
// real bodies, camera rig, drag input, effect and sound pools), finger helpers and what the
// pools handed out. Frames are 1/60 s.
#pragma once
#include "engine/anim/Animator.h"
#include "engine/assets/ObjectPool.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "game/GameRegistration.h"
#include "game/fx/EffectPools.h"
#include "game/tentacles/BaseVenom.h"
#include "game/run/CameraControl.h"
#include "game/run/GameContral.h"
#include "game/run/InputManager.h"
#include "game/run/MainPlayer.h"
#include "game/run/RunTestScene.h"
#include "game/run/RunVenom.h"
#include "game/tentacles/AttackPlayer.h"
#include "game/tentacles/BaseTentacle.h"
#include "tests/game/foundation/FoundationFixture.h"

#include <string_view>
#include <vector>

namespace testing_run {

inline constexpr float Dt = 1.0f / 60.0f;
inline constexpr float ScreenY = 360.0f;

class RunTest : public testing_foundation::FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        game::RegisterAll(resources.Registry(), resources);
        resources.SetContentRoot(testing_foundation::ContentDir());
        game::RunTestSceneOptions options;
        options.resources = &resources;
        scene = game::BuildRunTestScene(*world, options);
        player = scene.player;
        camera = scene.camera;
        venom = scene.runVenom;
        ASSERT_NE(venom, nullptr) << "Run/Venom builds and carries a RunVenom";
        for (game::AttackPlayer* a : scene.attackPlayers) ASSERT_NE(a, nullptr) << "AttackPlayer/AttackPlayer builds";
    }
    void TearDown() override {
        game::BaseVenom::SkinResources = nullptr;
        FoundationTest::TearDown();
    }

    int LiveTentacles() const {
        int n = 0;
        for (auto& t : venom->Tentacles) n += t.Get() != nullptr;
        return n;
    }
    // The animator of an attack form (0 main, 1 double, 2 triple).
    engine::Animator& Animator(size_t form) const { return *scene.attackPlayers.at(form)->animator.Get(); }

    // Copies the scene's pools handed out so far: effects (tentacles aside) and sounds, of
    // one template or of all.
    static int Effects(std::string_view name) {
        engine::ObjectPool* pool = game::VFX::pool.Get();
        return pool ? pool->SpawnCount(name) : 0;
    }
    static int Effects() {
        engine::ObjectPool* pool = game::VFX::pool.Get();
        return pool ? pool->SpawnCount() - pool->SpawnCount(game::VFX::TentacleName) : 0;
    }
    static int Sounds(std::string_view name) {
        engine::ObjectPool* pool = game::SFX::pool.Get();
        return pool ? pool->SpawnCount(name) : 0;
    }
    static int Sounds() {
        engine::ObjectPool* pool = game::SFX::pool.Get();
        return pool ? pool->SpawnCount() : 0;
    }
    // The copies of a template out of their pool now (playing).
    std::vector<engine::Transform*> Playing(std::string_view name) const {
        std::vector<engine::PooledObject*> copies;
        world->FindObjectsOfType(copies);
        std::vector<engine::Transform*> out;
        for (engine::PooledObject* c : copies)
            if (!c->IsParked() && c->TemplateName() == name) out.push_back(&c->GetTransform());
        return out;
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

    engine::Resources resources;
    game::RunTestScene scene;
    game::MainPlayer* player = nullptr;
    game::CameraControl* camera = nullptr;
    game::RunVenom* venom = nullptr;
};

}  // namespace testing_run
