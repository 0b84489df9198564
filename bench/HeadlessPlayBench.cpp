// The whole game headless, as `venom --headless --autoplay` runs it: the game host booted
// from the content folder into the run level scene "S1", the autoplay bot holding the
// finger down and steering. Three cases:
//  - one frame with the runner mid-run in the second level (body, rivals, tentacles, gates,
//    physics, tweens, the interface laid out, nothing drawn): time and heap allocations per
//    frame;
//  - a whole level from the boot to the level's end, and a hundred levels from the boot
//    over a fresh save folder: wall time and game seconds per wall second (the "realtime"
//    rate; 200 means 200 times faster than real time).
#include "app/AllocationHook.h"
#include "bench/BenchSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/GameHost.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/foundation/DataContral.h"
#include "game/run/GameContral.h"
#include "game/run/MainPlayer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr float Dt = 1.0f / 60.0f;

// A fresh folder under the system's temporary folder, removed with its contents.
struct TemporaryFolder {
    std::string path;
    TemporaryFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "venom-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~TemporaryFolder() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

// A booted host with the bot playing `levels` levels.
struct Play {
    std::unique_ptr<game::GameHost> host;
    std::unique_ptr<game::AutoplayBot> bot;
    std::string error;

    // saveDir "": the store lives in memory.
    explicit Play(int levels, const std::string& saveDir = {}) {
        game::DataContral::Reset();
        game::GameHostOptions options = bench::HostOptions();
        options.saveDir = saveDir;
        host = std::make_unique<game::GameHost>(options);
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
    uint64_t before = app::AllocationCount();
    for (auto _ : state)
        if (!play.bot->Step()) break;
    state.counters["allocs/frame"] = double(app::AllocationCount() - before) / double(state.iterations());
    state.counters["realtime"] = benchmark::Counter(double(state.iterations()) * Dt, benchmark::Counter::kIsRate);
}
// Six seconds of play: the run of a level lasts about twenty.
BENCHMARK(BM_HeadlessFrameMidRun)->Iterations(360)->Unit(benchmark::kMicrosecond);

// Plays `levels` levels from the boot to the last level's end, `Play` built and torn down
// inside the timing; counts game seconds (the world's unscaled clock) and reports them per
// wall second.
void PlayWithBoot(benchmark::State& state, int levels, bool onDisk) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    double gameSeconds = 0;
    for (auto _ : state) {
        TemporaryFolder save;
        if (onDisk && save.path.empty()) {
            state.SkipWithError("no temporary save folder");
            return;
        }
        Play play(levels, onDisk ? save.path : std::string());
        if (play.Failed()) {
            state.SkipWithError(play.error.c_str());
            return;
        }
        while (play.bot->Step())
            if (play.Failed()) break;
        if (!play.bot->AllFinished()) {
            state.SkipWithError("not every level was played to its end");
            return;
        }
        gameSeconds += play.host->World().GetTime().unscaledTime;
    }
    state.counters["game s"] = gameSeconds / double(state.iterations());
    state.counters["realtime"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}

void BM_HeadlessLevelWithBoot(benchmark::State& state) { PlayWithBoot(state, 1, false); }
BENCHMARK(BM_HeadlessLevelWithBoot)->Iterations(3)->Unit(benchmark::kMillisecond);

// `venom --headless --autoplay --levels 100 --seed 1` from a fresh save folder on disk (the
// level-end saves written as a player's are): "realtime" is the game's speed multiple.
void BM_Headless100LevelsFromFreshSave(benchmark::State& state) { PlayWithBoot(state, 100, true); }
BENCHMARK(BM_Headless100LevelsFromFreshSave)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace

VENOM_BENCH_MAIN();
