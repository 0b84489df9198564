// Shared set-up for the venom body tests: the foundation's tables and a fresh player, the
// game's registrations over the shipped content, and the headless run scene with the real
// body ("Run/Venom") under the runner. Frames are 1/60 s.
#pragma once
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "game/GameRegistration.h"
#include "game/tentacles/BaseVenom.h"
#include "game/run/GameContral.h"
#include "game/run/MainPlayer.h"
#include "game/run/RunTestScene.h"
#include "game/run/RunVenom.h"
#include "game/tentacles/BaseTentacle.h"
#include "tests/game/foundation/FoundationFixture.h"

namespace testing_venom {

inline constexpr float Dt = 1.0f / 60.0f;

class VenomTest : public testing_foundation::FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        resources.SetContentRoot(testing_foundation::ContentDir());
        game::RegisterAll(registry, resources);
        game::RunTestSceneOptions options;
        options.resources = &resources;
        scene = game::BuildRunTestScene(*world, options);
        player = scene.player;
        venom = scene.runVenom;
        ASSERT_NE(nullptr, venom) << "Run/Venom builds and carries a RunVenom";
        ASSERT_EQ(venom, player->Venom.Get()) << "the runner finds its body among its children";
    }
    void TearDown() override {
        game::BaseVenom::SkinResources = nullptr;
        FoundationTest::TearDown();
    }
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) world->Tick(Dt);
    }
    // The runner's level changed the way a gate changes it; the body follows.
    void SetLevel(int level) {
        player->Level = level;
        player->RefreshValue(false);
    }
    int LiveTentacles() const {
        int n = 0;
        for (auto& t : venom->Tentacles) n += t.Get() != nullptr;
        return n;
    }
    // A copy of the prefab placed at `at` before it wakes (it reads its end point then).
    engine::GameObject* Spawn(const char* prefab, const engine::Vec3& at) {
        engine::InstantiateOptions options;
        options.activate = false;
        engine::ContentErrors errors;
        engine::GameObject* o = resources.Instantiate(prefab, options, errors);
        EXPECT_NE(nullptr, o) << prefab;
        if (!o) return nullptr;
        o->GetTransform().SetPosition(at);
        o->SetActive(true);
        return o;
    }

    engine::ComponentRegistry registry;
    engine::Resources resources{registry};
    game::RunTestScene scene;
    game::MainPlayer* player = nullptr;
    game::RunVenom* venom = nullptr;
};

}  // namespace testing_venom
