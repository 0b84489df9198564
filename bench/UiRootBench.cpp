// One frame of the interface root with the loading panel (its dots stepping), the settings
// panel and the video overlay (countdown and progress moving) open over the shipped
// templates. Reports time and heap allocations per frame in steady state.
#include "bench/AllocationCounter.h"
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

#include <cstdlib>
#include <memory>
#include <string>

using namespace engine;

namespace {

void BM_UiRootFrame(benchmark::State& state) {
    const char* dir = std::getenv("VENOM_CONTENT_DIR");
    std::string content = dir ? dir : "content";
    std::string error;
    FontPtr font = Font::Load(content + "/fonts/DejaVuSans-Bold.ttf", &error);
    if (!font) {
        state.SkipWithError("no font: set VENOM_CONTENT_DIR");
        return;
    }
    font->Prewarm();
    ui::Text::SetDefaultFont(font);
    Resources::Global().SetContentRoot(content);
    game::RegisterAll(ComponentRegistry::Global(), Resources::Global());
    Localization::Global().SetDirectory(content + "/locale");
    Localization::Global().SetLanguage("en");
    game::DataContral::playerData = std::make_unique<game::PlayerInfo>();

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
    auto step = [&] {
        overlay.Advance(1.0 / 60.0);
        world.Tick(1.0f / 60.0f);
    };
    for (int i = 0; i < 600; ++i) step();
    uint64_t allocations = 0, frames = 0;
    for (auto _ : state) {
        uint64_t before = bench::AllocationCount();
        step();
        allocations += bench::AllocationCount() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(allocations) / double(frames);
    state.counters["panels"] = double(root->OpenCount() + 1);
}
BENCHMARK(BM_UiRootFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
