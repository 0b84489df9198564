// A world with an effects pool and a sounds pool over a small content folder of their own
// (written to a temporary directory), and a default player record for the sound setting.
#pragma once
#include "engine/assets/ObjectPool.h"
#include "engine/assets/Resources.h"
#include "engine/core/World.h"
#include "game/GameRegistration.h"
#include "game/foundation/DataContral.h"
#include "game/fx/EffectPools.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace testing_fx {

class FxTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = std::filesystem::temp_directory_path() /
               ("venom-fx-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "resources" / "Fx");
        std::filesystem::create_directories(root / "resources" / "Snd");
        Write("Fx/Puff", R"({ "name": "Puff", "components": [ { "type": "ParticleDestroySelf", "Time": 1.5 } ],
                              "children": [ { "name": "Burst", "components": [ { "type": "ParticleSystem" } ] } ] })");
        Write("Fx/Tentacl_UV", R"({ "name": "Tentacl_UV" })");
        Write("Snd/Click", R"({ "name": "Click", "components": [ { "type": "AudioSource", "clip": "Click" },
                                { "type": "ParticleDestroySelf", "poolType": "SFX", "Time": 0.5 } ] })");
        game::RegisterAll(resources.Registry(), resources);
        resources.SetContentRoot(root.string());
        world = std::make_unique<engine::World>(11);
        game::DataContral::Reset();
        game::DataContral::playerData = std::make_unique<game::PlayerInfo>();
    }
    void TearDown() override {
        world.reset();
        game::DataContral::Reset();
        std::filesystem::remove_all(root);
    }
    void Write(const std::string& path, const std::string& text) {
        std::ofstream(root / "resources" / (path + ".json")) << text;
    }
    // An object carrying a pool over this folder and the front-end T beside it.
    template <typename T>
    engine::ObjectPool& MakePool(const char* name, const char* prefix) {
        engine::GameObject& object = world->CreateObject(name);
        auto& pool = object.AddComponent<engine::ObjectPool>(resources);
        pool.m_PathPrefix = prefix;
        object.AddComponent<T>();
        return pool;
    }
    void Run(float seconds, float dt = 0.25f) {
        for (float t = 0; t < seconds - 1e-4f; t += dt) world->Tick(dt);
    }

    std::filesystem::path root;
    engine::Resources resources;
    std::unique_ptr<engine::World> world;
};

}  // namespace testing_fx
