// One frame of a run level with the real venom body: the runner at body number 52 (52
// walking tentacles stepping as it goes, feet dropped onto the track, the head riding over
// it) dragged from side to side, with 10 rival bodies of number 8 beside the track walking
// toward it once it is near. Reports time and heap allocations per frame.
#include "app/AllocationHook.h"
#include "bench/BenchSupport.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/GameRegistration.h"
#include "game/foundation/DataContral.h"
#include "game/run/AIPlayer.h"
#include "game/tentacles/BaseVenom.h"
#include "game/run/MainPlayer.h"
#include "game/run/RunTestScene.h"
#include "game/run/RunVenom.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float Dt = 1.0f / 60.0f;

struct Bench {
    Bench() {
        const std::string content = bench::ContentDir();
        if (!bench::LoadGameData(content, error)) return;
        resources.SetContentRoot(content);
        game::RegisterAll(registry, resources);
        world = std::make_unique<engine::World>(3);
        game::RunTestSceneOptions options;
        options.resources = &resources;
        scene = game::BuildRunTestScene(*world, options);
        scene.player->Level = 260;
        if (scene.runVenom) scene.runVenom->Init();
        for (int i = 0; i < 10; ++i) {
            engine::InstantiateOptions io;
            io.activate = false;
            engine::ContentErrors e;
            engine::GameObject* rival = resources.Instantiate("Run/AIPlayer", io, e);
            if (!rival) continue;
            rival->GetTransform().SetPosition(engine::Vec3(i % 2 ? 6.0f : -6.0f, 0.65f, 20.0f + 25.0f * float(i)));
            rival->SetActive(true);
            if (auto* ai = rival->GetComponent<game::AIPlayer>()) {
                rivals.push_back(ai);
                starts.push_back(rival->GetTransform().Position());
                ai->StartRun();
            }
        }
        scene.StartPlay();
        scene.input->Push(engine::InputEvent::Pointer(engine::InputEvent::Type::PointerDown, 640, 360));
    }
    ~Bench() {
        world.reset();
        game::BaseVenom::SkinResources = nullptr;
        game::DataContral::Reset();
    }
    void Frame() {
        ++frame;
        float x = 640.0f + 420.0f * std::sin(float(frame) * 0.1f);
        scene.input->Push(engine::InputEvent::Pointer(engine::InputEvent::Type::PointerMove, x, 360));
        world->Tick(Dt);
        // Back to the start of the track after a lap; the rivals line up again.
        if (scene.player->m_ZPos > 300.0f) {
            scene.player->m_ZPos -= 300.0f;
            ++laps;
            for (size_t i = 0; i < rivals.size(); ++i) {
                rivals[i]->MoveTween.Kill();
                rivals[i]->GetTransform().SetPosition(starts[i]);
                rivals[i]->StartRun();
            }
        }
    }
    std::vector<game::AIPlayer*> rivals;
    std::vector<engine::Vec3> starts;
    int laps = 0;
    std::string error;  // why the set-up stopped; "" when it did not

    engine::ComponentRegistry registry;
    engine::Resources resources{registry};
    std::unique_ptr<engine::World> world;
    game::RunTestScene scene;
    uint64_t frame = 0;
};

void BM_VenomRun52With10Rivals(benchmark::State& state) {
    Bench bench;
    if (!bench.error.empty()) {
        state.SkipWithError(bench.error.c_str());
        return;
    }
    if (!bench.scene.runVenom || bench.scene.runVenom->Tentacles.size() != 52) {
        state.SkipWithError("the venom body did not build 52 tentacles");
        return;
    }
    // Warm-up: one lap and the start of the next, so every pool is at its peak.
    while (bench.laps < 1) bench.Frame();
    for (int i = 0; i < 600; ++i) bench.Frame();
    uint64_t allocations = 0, frames = 0;
    for (auto _ : state) {
        uint64_t before = app::AllocationCount();
        bench.Frame();
        allocations += app::AllocationCount() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(allocations) / double(frames);
    state.counters["tentacles"] = double(bench.scene.runVenom->Tentacles.size());
    state.counters["laps"] = double(bench.laps);
}
BENCHMARK(BM_VenomRun52With10Rivals)->Unit(benchmark::kMicrosecond);

}  // namespace

VENOM_BENCH_MAIN();
