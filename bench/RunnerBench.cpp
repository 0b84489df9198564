// One frame of the run level's runner and camera in the headless run scene: the drag input,
// the runner's motion, the camera framing, physics and tweens. Three cases: running with a
// finger dragging from side to side, the same with a knock-back and a jump pad every second
// (routines and tweens coming and going), and the attack form (a dynamic body with extra
// gravity running on by itself). Reports time and heap allocations per frame.
#include "app/AllocationHook.h"
#include "bench/BenchSupport.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/foundation/DataContral.h"
#include "game/run/CameraControl.h"
#include "game/run/MainPlayer.h"
#include "game/run/RunTestScene.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>
#include <memory>

namespace {

constexpr float Dt = 1.0f / 60.0f;

enum class Case { Drag, DragWithHits, Attack };

struct Bench {
    Bench() {
        if (!bench::LoadGameData(bench::ContentDir(), error)) return;
        world = std::make_unique<engine::World>(3);
        scene = game::BuildRunTestScene(*world);
        scene.StartPlay();
        scene.input->Push(engine::InputEvent::Pointer(engine::InputEvent::Type::PointerDown, 640, 360));
    }
    ~Bench() {
        world.reset();
        game::DataContral::Reset();
    }
    // The finger sweeps a third of the screen to each side about once a second.
    void Frame(Case c) {
        ++frame;
        float x = 640.0f + 420.0f * std::sin(float(frame) * 0.1f);
        scene.input->Push(engine::InputEvent::Pointer(engine::InputEvent::Type::PointerMove, x, 360));
        if (c == Case::DragWithHits && frame % 60 == 0) scene.player->Hit(scene.player->GetTransform().Position() + engine::Vec3(0, 0, 1));
        if (c == Case::DragWithHits && frame % 60 == 30) scene.player->Jump(0.0f, 4.0f);
        world->Tick(Dt);
        // Back to the start of the track now and then, so the runner never leaves the ground.
        if (scene.player->m_ZPos > 300.0f) scene.player->m_ZPos -= 300.0f;
    }

    std::unique_ptr<engine::World> world;
    game::RunTestScene scene;
    uint64_t frame = 0;
    std::string error;  // why the set-up stopped; "" when it did not
};

void RunCase(benchmark::State& state, Case c) {
    Bench bench;
    if (!bench.error.empty()) {
        state.SkipWithError(bench.error.c_str());
        return;
    }
    if (c == Case::Attack) bench.scene.player->Change();
    for (int i = 0; i < 240; ++i) bench.Frame(c);  // warm-up: every pool at its peak
    uint64_t allocations = 0, frames = 0;
    for (auto _ : state) {
        uint64_t before = app::AllocationCount();
        bench.Frame(c);
        allocations += app::AllocationCount() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(allocations) / double(frames);
    state.counters["runner_y"] = bench.scene.player->GetTransform().Position().y;
}

void BM_RunnerDrag(benchmark::State& state) { RunCase(state, Case::Drag); }
void BM_RunnerDragWithHits(benchmark::State& state) { RunCase(state, Case::DragWithHits); }
void BM_RunnerAttack(benchmark::State& state) { RunCase(state, Case::Attack); }
BENCHMARK(BM_RunnerDrag)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RunnerDragWithHits)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RunnerAttack)->Unit(benchmark::kMicrosecond);

}  // namespace

VENOM_BENCH_MAIN();
