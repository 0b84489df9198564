// One frame of the free world as `venom --headless --autoplay-free` plays it: the game host
// booted into the first map, the free-world bot's finger on the joystick hunting and
// delivering, with 100 people walking on the navigation mesh (the map's own plus extra ones
// placed by the houses), the creature's catches, the people's flight and the culling of
// their renderers against the camera's view, the buildings and the interface laid out,
// nothing drawn. Reports time and heap allocations per frame.
#include "app/AllocationHook.h"
#include "bench/BenchSupport.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/GameHost.h"
#include "game/autoplay/FreeAutoplayBot.h"
#include "game/foundation/DataContral.h"
#include "game/free/AI.h"
#include "game/free/AIMap.h"
#include "game/free/FreeControl.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr float Dt = 1.0f / 60.0f;
constexpr int People = 100;

int PeopleOut() {
    int n = 0;
    if (game::FreeControl* c = game::FreeControl::Inst)
        for (const auto& ref : c->AIMaps)
            if (game::AIMap* house = ref.Get())
                for (const auto& p : house->AIList) n += p.Get() ? 1 : 0;
    return n;
}

void BM_FreeWorldFrame(benchmark::State& state) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    game::DataContral::Reset();
    auto host = std::make_unique<game::GameHost>(bench::HostOptions());
    std::string error;
    if (!host->Build(error) || !host->Start()) {
        state.SkipWithError(("boot failed: " + error).c_str());
        return;
    }
    game::FreeAutoplayBot bot(*host, 60.0, Dt);
    for (int i = 0; i < 60 * 60 && !bot.Entered(); ++i) bot.Step();
    if (!bot.Entered() || !game::FreeControl::Inst || game::FreeControl::Inst->AIMaps.empty()) {
        state.SkipWithError("the free world never opened");
        return;
    }
    // Fill the map up to 100 people, spread over its houses.
    auto& houses = game::FreeControl::Inst->AIMaps;
    for (size_t i = 0; PeopleOut() < People && i < 1000; ++i)
        if (game::AIMap* house = houses[i % houses.size()].Get()) house->CreatAI(true);
    // Ten seconds of play first: the pools, the catches and the deliveries warmed up.
    for (int i = 0; i < 600; ++i) bot.Step();
    const int out = PeopleOut();
    uint64_t before = app::AllocationCount();
    for (auto _ : state) bot.Step();
    state.counters["allocs/frame"] = double(app::AllocationCount() - before) / double(state.iterations());
    state.counters["people"] = out;
    host->Quit();
    host.reset();
    game::DataContral::Reset();
}
// Ten seconds of play measured.
BENCHMARK(BM_FreeWorldFrame)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace

VENOM_BENCH_MAIN();
