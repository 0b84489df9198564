// The whole game headless, as `venom --headless --autoplay` runs it: the game host booted
// from the content folder into the run level scene "S1", the autoplay bot holding the
// finger down and steering. Two cases:
//  - one frame with the runner mid-run in the second level (body, rivals, tentacles, gates,
//    physics, tweens, the interface laid out, nothing drawn): time and heap allocations per
//    frame;
//  - a whole level from the boot to the level's end: wall time per level and game seconds
//    per wall second (the "realtime" rate; 200 means 200 times faster than real time).
#include "bench/AllocationCounter.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/GameHost.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/foundation/DataContral.h"
#include "game/run/GameContral.h"
#include "game/run/MainPlayer.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;

constexpr float Dt = 1.0f / 60.0f;

game::GameHostOptions Options() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    game::GameHostOptions o;
    o.contentDir = engine::Resources::FindContentRoot("", exe.string());
    for (fs::path dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path())
        if (fs::exists(dir / "StreamingAssets" / game::DataContral::ConfigurationFile, ec)) {
            o.shippedDir = (dir / "StreamingAssets").string();
            break;
        }
    o.headless = true;
    o.seed = 1;
    return o;  // no save folder: the store lives in memory
}

// A booted host with the bot playing `levels` levels.
struct Play {
    std::unique_ptr<game::GameHost> host;
    std::unique_ptr<game::AutoplayBot> bot;
    std::string error;

    explicit Play(int levels) {
        game::DataContral::Reset();
        host = std::make_unique<game::GameHost>(Options());
        if (!host->Build(error) || !host->Start()) {
            error = "boot failed: " + error;
            return;
        }
        bot = std::make_unique<game::AutoplayBot>(*host, levels, Dt);
    }
    ~Play() {
        bot.reset();
        if (host) host->Quit();
        host.reset();
        game::DataContral::Reset();
    }
    bool Failed() const { return !error.empty() || !host->BootError().empty(); }
    // Steps until the runner of the given level (1-based) is `z` units down the track; false
    // when it never got there.
    bool RunTo(int level, float z) {
        for (int i = 0; i < 60 * 60 * level; ++i) {
            if (!bot->Step() || Failed()) return false;
            game::GameContral* c = game::GameContral::Inst;
            if (int(bot->Levels().size()) == level && c && c->player && !c->player->IsStop &&
                c->player->GetTransform().Position().z > z)
                return true;
        }
        return false;
    }
};

void BM_HeadlessFrameMidRun(benchmark::State& state) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    // The second level: the first has grown the effect pools to what a body needs, so the
    // frames measured are the steady state.
    Play play(2);
    if (play.Failed() || !play.RunTo(2, 15.0f)) {
        state.SkipWithError(("the runner never got going: " + play.error + play.host->BootError()).c_str());
        return;
    }
    uint64_t before = bench::AllocationCount();
    for (auto _ : state)
        if (!play.bot->Step()) break;
    state.counters["allocs/frame"] = double(bench::AllocationCount() - before) / double(state.iterations());
    state.counters["realtime"] = benchmark::Counter(double(state.iterations()) * Dt, benchmark::Counter::kIsRate);
}
// Six seconds of play: the run of a level lasts about twenty.
BENCHMARK(BM_HeadlessFrameMidRun)->Iterations(360)->Unit(benchmark::kMicrosecond);

void BM_HeadlessLevelWithBoot(benchmark::State& state) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    double gameSeconds = 0;
    for (auto _ : state) {
        Play play(1);
        if (play.Failed()) {
            state.SkipWithError(play.error.c_str());
            return;
        }
        while (play.bot->Step())
            if (play.Failed()) break;
        if (!play.bot->AllFinished()) {
            state.SkipWithError("the level was not played to its end");
            return;
        }
        gameSeconds += play.host->World().GetTime().unscaledTime;
    }
    state.counters["game s"] = gameSeconds / double(state.iterations());
    state.counters["realtime"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessLevelWithBoot)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
