// One frame of a walking body with 52 tentacles (the most a body carries), each laid along
// its curve every frame, legs stepping and tentacles cycling through the pool; and one
// degree-4 curve point in Bernstein form against repeated interpolation. Reports time
// and heap allocations per frame.
#include "app/AllocationHook.h"
#include "bench/BenchSupport.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ObjectPool.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/GameRegistration.h"
#include "engine/render/TubeRenderer.h"
#include "game/tentacles/BaseTentacle.h"
#include "game/tentacles/Bezier.h"
#include "game/tentacles/TentacleTestScene.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace engine;

namespace {

constexpr float Frame = 1.0f / 60.0f;
constexpr int FramesPerLeg = 300;  // the body walks 5 s one way, then turns back

// withTubes: also rebuilds every tube's vertices, as the renderer does before drawing.
void TentacleFrame(benchmark::State& state, bool withTubes) {
    std::string error;
    if (!bench::LoadGameData(bench::ContentDir(), error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    ComponentRegistry registry;
    Resources resources(registry);
    resources.SetContentRoot(bench::ContentDir());
    game::RegisterAll(registry, resources);
    World world(5);
    game::TentacleSceneOptions options;  // 52 slots, 52 tentacles, 4 units per second
    game::TentacleScene scene = game::BuildTentacleScene(world, resources, options);
    if (!scene.venom || scene.venom->Tentacles.size() != 52) {
        state.SkipWithError("the tentacle scene did not build (content root?)");
        return;
    }
    int frame = 0;
    auto tick = [&] {
        if (++frame % FramesPerLeg == 0) scene.venom->Velocity = -scene.venom->Velocity;
        world.Tick(Frame);
        if (withTubes)
            for (const auto& ref : scene.venom->Tentacles)
                if (game::BaseTentacle* t = ref.Get(); t && t->MeshRenderer) t->MeshRenderer->UpdateMesh();
    };
    for (int i = 0; i < 4 * FramesPerLeg; ++i) tick();  // warm-up: pools and lists at their peak
    const int stepsBefore = scene.venom->StepCount;
    uint64_t allocations = 0, frames = 0;
    for (auto _ : state) {
        uint64_t before = app::AllocationCount();
        tick();
        allocations += app::AllocationCount() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(allocations) / double(frames);
    state.counters["steps_per_frame"] = double(scene.venom->StepCount - stepsBefore) / double(frames);
    state.counters["tentacles"] = double(scene.venom->Tentacles.size());
    state.counters["pool_created"] = double(scene.pool->CreatedCount());
}
void BM_TentacleFrame(benchmark::State& state) { TentacleFrame(state, false); }
void BM_TentacleFrameWithTubes(benchmark::State& state) { TentacleFrame(state, true); }
BENCHMARK(BM_TentacleFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TentacleFrameWithTubes)->Unit(benchmark::kMicrosecond);

std::vector<Vec3> ControlPoints() { return {{0, 1.2f, 0}, {0.3f, 1.5f, 0.2f}, {0.6f, 1.8f, 0.5f}, {0.8f, 0.4f, 0.7f}, {1, 0, 1}}; }

void BM_BezierPointBernstein(benchmark::State& state) {
    game::Bezier curve(ControlPoints());
    float t = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(curve.GetPoint(t));
        t = t >= 1.0f ? 0.0f : t + 0.0137f;
    }
}
BENCHMARK(BM_BezierPointBernstein);

void BM_BezierPointCasteljau(benchmark::State& state) {
    game::Bezier curve(ControlPoints());
    float t = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(curve.GetPointCasteljau(t));
        t = t >= 1.0f ? 0.0f : t + 0.0137f;
    }
}
BENCHMARK(BM_BezierPointCasteljau);

}  // namespace

VENOM_BENCH_MAIN();
