// The boot and a steady frame of the game host, headless: from building the world to the
// first frame of the level scene (the analytics service's 0.3 s start-up is simulated time
// at 60 frames per second, so the figure is the real cost of the boot's work), and one
// frame of the loaded level with the game clock running. Reports allocations per frame.
#include "app/AllocationHook.h"
#include "bench/BenchSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "game/GameHost.h"
#include "game/foundation/DataContral.h"

#include <benchmark/benchmark.h>

namespace {

// Ticks until the level scene is loaded; false when the boot stopped.
bool BootToLevel(game::GameHost& host) {
    for (int i = 0; i < 600; ++i) {
        host.World().Tick(1.0f / 60.0f);
        if (host.World().ActiveScene().Name() == "S1") return true;
        if (!host.BootError().empty()) return false;
    }
    return false;
}

void BM_BootToLevelScene(benchmark::State& state) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    for (auto _ : state) {
        game::DataContral::Reset();
        game::GameHost host(bench::HostOptions());
        std::string error;
        if (!host.Build(error) || !host.Start() || !BootToLevel(host)) {
            state.SkipWithError(("boot failed: " + error + host.BootError()).c_str());
            break;
        }
    }
}
BENCHMARK(BM_BootToLevelScene)->Unit(benchmark::kMillisecond);

void BM_LevelFrame(benchmark::State& state) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    game::DataContral::Reset();
    game::GameHost host(bench::HostOptions());
    std::string error;
    if (!host.Build(error) || !host.Start() || !BootToLevel(host)) {
        state.SkipWithError(("boot failed: " + error + host.BootError()).c_str());
        return;
    }
    for (int i = 0; i < 600; ++i) host.World().Tick(1.0f / 60.0f);  // past the loading panel and the first ad load
    uint64_t before = app::AllocationCount();
    for (auto _ : state) host.World().Tick(1.0f / 60.0f);
    state.counters["allocs/frame"] = double(app::AllocationCount() - before) / double(state.iterations());
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

VENOM_BENCH_MAIN();
