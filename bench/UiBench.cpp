// One interface frame: the sample panel with about 200 graphics (a long scroll list),
// laid out, hit-tested and drawn into the draw list. Idle, and busy (a counter changing
// every frame, a bar filling, a finger dragging the list). Reports time and heap
// allocations per frame.
#include "app/AllocationHook.h"
#include "bench/BenchSupport.h"
#include "engine/core/World.h"
#include "engine/ui/SamplePanel.h"
#include "engine/ui/UiSystem.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

using namespace engine;
using namespace engine::ui;

namespace {

int GraphicCount(World& world) {
    std::vector<Graphic*> all;
    world.FindObjectsOfType(all);
    return int(all.size());
}

void BM_UiFrame(benchmark::State& state) {
    std::string error;
    if (!Text::DefaultFont() && !bench::LoadDefaultFont(bench::ContentDir(), error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const bool busy = state.range(0) != 0;
    World world;
    UiSystem& ui = UiSystem::Get(world);
    ui.SetScreenSize({1080, 1920});
    SamplePanel panel = BuildSamplePanel(world, 24);
    char number[32];
    int frame = 0;
    auto step = [&] {
        if (busy) {
            std::snprintf(number, sizeof number, "%d.%02dK", 10 + frame % 90, frame % 100);
            panel.coins->SetText(number);
            panel.levelFill->SetFillAmount(float(frame % 100) / 100.0f);
            UiInput in;
            in.position = {540, 1200.0f - float(frame % 60) * 8.0f};
            in.present = in.held = true;
            in.down = frame % 60 == 0;
            in.up = frame % 60 == 59;
            in.held = !in.up;
            ui.SetInput(in);
        }
        world.Tick(1.0f / 60.0f);
        ++frame;
    };
    for (int i = 0; i < 3000; ++i) step();  // warm-up: every buffer at its peak, every row seen
    uint64_t allocations = 0, frames = 0;
    for (auto _ : state) {
        uint64_t before = app::AllocationCount();
        step();
        allocations += app::AllocationCount() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(allocations) / double(frames);
    state.counters["graphics"] = GraphicCount(world);
    state.counters["triangles"] = double(ui.GetDrawList().Indices().size() / 3);
    state.counters["batches"] = double(ui.GetDrawList().Commands().size());
}
BENCHMARK(BM_UiFrame)->Arg(0)->Arg(1)->ArgNames({"busy"})->Unit(benchmark::kMicrosecond);

}  // namespace
VENOM_BENCH_MAIN();
