// One frame of the interface root with the loading panel (its dots stepping), the settings
// panel and the video overlay (countdown and progress moving) open over the shipped
// templates. Reports time and heap allocations per frame in steady state.
#include "app/AllocationHook.h"
#include "bench/BenchSupport.h"
#include "engine/assets/Localization.h"
#include "engine/assets/Resources.h"
#include "engine/core/World.h"
#include "engine/services/RewardedVideoOverlay.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/GameRegistration.h"
#include "game/foundation/DataContral.h"
#include "game/foundation/SaveRecords.h"
#include "game/ui/panels/LoadPanel.h"
#include "game/ui/panels/RewardedVideoPanel.h"
#include "game/ui/panels/SettingPanel.h"
#include "game/ui/root/UIRoot.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using namespace engine;

namespace {

// The benchmark library may call this several times while it settles on an iteration count, so the
// set-up and the warm-up are repeated on each call, outside the timed loop. A set-up step that
// fails reports through SkipWithError and returns before anything is measured.
void BM_UiRootFrame(benchmark::State& state) {
    const std::string content = bench::ContentDir();
    std::string error;
    if (!bench::LoadDefaultFont(content, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // CreateRoot and the panels below are handed no Resources object, so the set-up fills the
    // global instances instead of local ones.
    Resources::Global().SetContentRoot(content);
    game::RegisterAll(ComponentRegistry::Global(), Resources::Global());
    Localization::Global().SetDirectory(content + "/locale");
    Localization::Global().SetLanguage("en");
    if (!bench::LoadGameData(content, error)) {
        state.SkipWithError(error.c_str());
        return;
    }

    World world;
    ui::UiSystem::Get(world).SetScreenSize({1080, 1920});
    game::UIRoot* root = game::UIRoot::CreateRoot(world);
    if (root == nullptr) {
        state.SkipWithError("no interface root template");
        return;
    }
    root->Init();
    root->Add<game::SettingPanel>();
    root->Add<game::LoadPanel>();
    RewardedVideoOverlay overlay;
    overlay.Begin(1e6, 5.0);
    auto* video = root->AddOverlay<game::RewardedVideoPanel>(game::RewardedVideoPanel::SortLayer);
    video->overlay = &overlay;
    // The overlay is advanced by hand with the same 1/60 s the world gets, and before the tick, so
    // the tick runs against this frame's overlay state.
    auto step = [&] {
        overlay.Advance(1.0 / 60.0);
        world.Tick(1.0f / 60.0f);
    };
    // 600 steps are 10 s of simulated time, which keeps start-up allocations out of the counts.
    for (int i = 0; i < 600; ++i) step();
    uint64_t allocations = 0, frames = 0;
    for (auto _ : state) {
        // Reading the counter right around step() leaves out allocations made between iterations.
        uint64_t before = app::AllocationCount();
        step();
        allocations += app::AllocationCount() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(allocations) / double(frames);
    state.counters["panels"] = double(root->OpenCount() + 1);
}
BENCHMARK(BM_UiRootFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
VENOM_BENCH_MAIN();
