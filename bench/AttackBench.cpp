// One frame of the attack phase: the runner at body number 52 (level 260, hand index 2)
// turned into its attack form, with the double and triple forms shown too, running on by
// itself down a track lined with attack targets on layer 7, so that every strike of the
// three punching animations finds a target in reach and punches are always in flight
// (the search box query, the out and back tweens in the late phase, the impact effects and
// the power labels from the effects pool). Reports time and heap allocations per frame.
#include "app/AllocationHook.h"
#include "bench/BenchSupport.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ObjectPool.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/GameRegistration.h"
#include "game/foundation/PhysicsLayers.h"
#include "game/tentacles/IAttack.h"
#include "game/foundation/DataContral.h"
#include "game/fx/EffectPools.h"
#include "game/tentacles/BaseVenom.h"
#include "game/run/MainPlayer.h"
#include "game/run/RunTestScene.h"
#include "game/run/RunVenom.h"
#include "game/tentacles/AttackPlayer.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float Dt = 1.0f / 60.0f;
constexpr float TrackStart = 10.0f, TrackEnd = 290.0f;  // targets stand along this stretch

// A target that never breaks: every punch that reaches it lands.
class BenchTarget : public engine::Component, public game::IAttack {
public:
    int Hits = 0;
    void OnceAttack(engine::Transform*, float) override { ++Hits; }
    engine::Transform* GetAttackTarget(float) override { return &GetTransform(); }
    bool CanAttack() override { return true; }
};

struct Bench {
    Bench() {
        const std::string content = bench::ContentDir();
        if (!bench::LoadGameData(content, error)) return;
        resources.SetContentRoot(content);
        game::RegisterAll(registry, resources);
        world = std::make_unique<engine::World>(3);
        game::RunTestSceneOptions options;
        options.resources = &resources;
        options.trackLength = 420.0f;
        scene = game::BuildRunTestScene(*world, options);

        // The runner's three attack forms, each behind and beside the last.
        for (int i = 0; i < 3; ++i) {
            game::AttackPlayer* form = scene.attackPlayers[size_t(i)];
            if (!form) continue;
            form->Offset = 1.5f * float(i);
            form->GetTransform().SetLocalPosition(engine::Vec3(2.5f * float(i % 2 ? 1 : i ? -1 : 0), 0, -1.5f * float(i)));
            forms.push_back(form);
        }
        // A row of targets every 1.5 units down the middle of the track and beside it.
        for (float z = TrackStart; z < TrackEnd; z += 1.5f) {
            for (float x : {-2.5f, 0.0f, 2.5f}) {
                engine::GameObject& o = world->CreateObject("Target");
                o.SetLayer(game::PhysicsLayers::Target);
                o.GetTransform().SetPosition(engine::Vec3(x, 1.0f, z));
                o.AddComponent<engine::BoxCollider>(engine::Vec3(0.6f, 1.5f, 0.4f), true);
                targets.push_back(&o.AddComponent<BenchTarget>());
            }
        }

        // The effects and sounds a punch shows, made and shown once up to the level's peak, as
        // a loading screen would: a copy's first showing sets it up, which is not a frame's work.
        std::vector<engine::Transform*> shown, played;
        for (const char* name : {"Box01", "Box02", "Box03", "Box04"})
            for (int i = 0; i < 12; ++i)
                if (engine::Transform* sound = game::SFX::ShowSound(name)) played.push_back(sound);
        for (engine::Transform* sound : played) game::SFX::RemoveResources(sound);
        for (auto [name, count] : {std::pair{"Attack1", 16}, {"Attack2", 16}, {"Attack3", 16}, {"Attack4", 16},
                                   {"Power3DTip", 48}}) {
            for (int i = 0; i < count; ++i)
                if (engine::Transform* fx = game::VFX::GetResources(name)) shown.push_back(fx);
        }
        for (engine::Transform* fx : shown) game::VFX::RemoveResources(fx);

        scene.player->Level = 260;
        scene.player->RefreshValue(false);
        scene.StartPlay();
        scene.player->Change();
        scene.player->AddDoublePerson();
        scene.player->AddTriplePerson();
    }
    ~Bench() {
        world.reset();
        game::BaseVenom::SkinResources = nullptr;
        game::DataContral::Reset();
    }
    void Frame() {
        world->Tick(Dt);
        // Back to the start of the lined stretch after a lap.
        if (scene.player->m_ZPos > TrackEnd - 20.0f) {
            scene.player->m_ZPos -= TrackEnd - TrackStart - 30.0f;
            ++laps;
        }
    }
    int Hits() const {
        int hits = 0;
        for (const BenchTarget* t : targets) hits += t->Hits;
        return hits;
    }
    int Playing() const {
        int playing = 0;
        for (const game::AttackPlayer* f : forms) playing += f->IsPlay ? 1 : 0;
        return playing;
    }

    engine::ComponentRegistry registry;
    engine::Resources resources{registry};
    std::unique_ptr<engine::World> world;
    game::RunTestScene scene;
    std::vector<game::AttackPlayer*> forms;
    std::vector<BenchTarget*> targets;
    int laps = 0;
    std::string error;  // why the set-up stopped; "" when it did not
};

void BM_AttackPhase52ThreeForms(benchmark::State& state) {
    Bench bench;
    if (!bench.error.empty()) {
        state.SkipWithError(bench.error.c_str());
        return;
    }
    if (bench.forms.size() != 3 || bench.Playing() != 3) {
        state.SkipWithError("the three attack forms are not all punching");
        return;
    }
    // Warm-up: two laps, so every pool (tweens, effects, labels, sounds) is at its peak.
    while (bench.laps < 2) bench.Frame();
    for (int i = 0; i < 300; ++i) bench.Frame();
    const int hitsBefore = bench.Hits();
    uint64_t allocations = 0, frames = 0;
    for (auto _ : state) {
        uint64_t before = app::AllocationCount();
        bench.Frame();
        allocations += app::AllocationCount() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(allocations) / double(frames);
    state.counters["hits_per_frame"] = double(bench.Hits() - hitsBefore) / double(frames);
    state.counters["forms_punching"] = double(bench.Playing());
    state.counters["hand_index"] = double(bench.forms[0]->PowerIndex);
}
BENCHMARK(BM_AttackPhase52ThreeForms)->Unit(benchmark::kMicrosecond);

}  // namespace

VENOM_BENCH_MAIN();
