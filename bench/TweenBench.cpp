// Tween system costs: 10,000 concurrent float tweens, the same with tweens finishing and
// being replaced all the time, and 1,000 Catmull-Rom path tweens, each per frame; then
// the same 10,000 out-cubic float tweens through the tweeny library as a peer, and the
// heap allocations of creating a tween in each. Reports time per frame, time per
// tween-step and allocations per frame or per tween created.
#include "app/AllocationHook.h"
#include "bench/BenchSupport.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"

#include <cstdint>  // before tweeny: its headers use fixed-width types without including it
#include <tweeny/tweeny.h>

#include <benchmark/benchmark.h>

#include <vector>

using namespace engine;

namespace {

constexpr int FloatTweens = 10000;
constexpr int PathTweens = 1000;
constexpr float Frame = 1.0f / 60.0f;

void ReportFrame(benchmark::State& state, uint64_t allocations, uint64_t frames, int tweensPerFrame) {
    state.counters["allocs_per_frame"] = double(allocations) / double(frames);
    state.counters["per_tween_step"] =
        benchmark::Counter(double(frames) * tweensPerFrame, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

template <typename Fn>
void MeasureFrames(benchmark::State& state, int tweensPerFrame, Fn&& frame) {
    for (int i = 0; i < 600; ++i) frame();  // warm-up: pools at their peak
    uint64_t allocations = 0, frames = 0;
    for (auto _ : state) {
        uint64_t before = app::AllocationCount();
        frame();
        allocations += app::AllocationCount() - before;
        ++frames;
    }
    ReportFrame(state, allocations, frames, tweensPerFrame);
}

// 10,000 long float tweens, all running for the whole measurement.
void BM_FloatTweens(benchmark::State& state) {
    World world;
    TweenSystem& tweens = TweenSystem::Of(world);
    std::vector<float> values(FloatTweens);
    for (int i = 0; i < FloatTweens; ++i)
        tweens.To(values[size_t(i)], 1.0f, 1e6f).SetEase(Ease::OutCubic);
    MeasureFrames(state, FloatTweens, [&] { world.Tick(Frame); });
    benchmark::DoNotOptimize(values.data());
    state.counters["pool"] = tweens.GetStats().capacity;
}
BENCHMARK(BM_FloatTweens)->Unit(benchmark::kMicrosecond);

// 10,000 float tweens of 0.5 to 1.5 s; each one's completion starts its replacement, so
// about 170 are created and finished per frame.
struct Churn {
    TweenSystem* tweens;
    std::vector<float> values;
    void Start(int i) {
        float duration = 0.5f + float(i % 101) / 100.0f;
        tweens->To(values[size_t(i)], values[size_t(i)] > 0.5f ? 0.0f : 1.0f, duration)
            .SetEase(Ease::OutCubic)
            .OnComplete([this, i] { Start(i); });
    }
};

void BM_FloatTweenChurn(benchmark::State& state) {
    World world;
    Churn churn{&TweenSystem::Of(world), std::vector<float>(FloatTweens)};
    for (int i = 0; i < FloatTweens; ++i) churn.Start(i);
    MeasureFrames(state, FloatTweens, [&] { world.Tick(Frame); });
    state.counters["pool"] = churn.tweens->GetStats().capacity;
}
BENCHMARK(BM_FloatTweenChurn)->Unit(benchmark::kMicrosecond);

// 1,000 objects each flying a three-point path through a raised midpoint (resolution 10,
// facing ahead); each arrival starts the flight back.
struct Flights {
    TweenSystem* tweens;
    std::vector<Transform*> movers;
    void Start(int i) {
        Transform& t = *movers[size_t(i)];
        const Vec3 from = t.Position();
        const Vec3 to(from.x, 0.0f, from.z > 0.0f ? -5.0f : 5.0f);
        const Vec3 points[] = {from + (to - from) * 0.5f + Vec3(0, 2, 0), to + Vec3(0, 0.5f, 0), to};
        PathOptions options;
        options.lookAhead = 0.05f;
        tweens->Path(t, points, 0.5f + float(i % 50) / 100.0f, options).OnComplete([this, i] { Start(i); });
    }
};

void BM_PathTweens(benchmark::State& state) {
    World world;
    Flights flights{&TweenSystem::Of(world), {}};
    for (int i = 0; i < PathTweens; ++i) {
        Transform& t = world.CreateObject("Item").GetTransform();
        t.SetPosition({float(i % 40), 0.0f, 5.0f});
        flights.movers.push_back(&t);
    }
    for (int i = 0; i < PathTweens; ++i) flights.Start(i);
    MeasureFrames(state, PathTweens, [&] { world.Tick(Frame); });
    state.counters["paths"] = flights.tweens->GetStats().pathCapacity;
}
BENCHMARK(BM_PathTweens)->Unit(benchmark::kMicrosecond);

// The peer: the same 10,000 out-cubic float tweens stepped by tweeny, one frame at a time.
void BM_FloatTweensTweeny(benchmark::State& state) {
    std::vector<float> values(FloatTweens);
    std::vector<tweeny::tween<float>> tweens;
    tweens.reserve(FloatTweens);
    for (int i = 0; i < FloatTweens; ++i)
        tweens.push_back(tweeny::from(0.0f).to(1.0f).during(1000000000u).via(tweeny::easing::cubicOut));
    MeasureFrames(state, FloatTweens, [&] {
        for (size_t i = 0; i < tweens.size(); ++i) values[i] = tweens[i].step(16);
    });
    benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_FloatTweensTweeny)->Unit(benchmark::kMicrosecond);

// Allocations per tween created, in steady state: batches of 1,000 created and finished.
void BM_CreateTween(benchmark::State& state) {
    World world;
    TweenSystem& tweens = TweenSystem::Of(world);
    std::vector<float> values(1000);
    auto batch = [&] {
        for (float& v : values) tweens.To(v, 1.0f, 0.01f).SetEase(Ease::OutCubic).OnComplete([&v] { v = 0.0f; });
        world.Tick(Frame);  // all finish and are recycled at the end of the frame
    };
    for (int i = 0; i < 10; ++i) batch();
    uint64_t allocations = 0, created = 0;
    for (auto _ : state) {
        uint64_t before = app::AllocationCount();
        batch();
        allocations += app::AllocationCount() - before;
        created += values.size();
    }
    state.counters["allocs_per_tween"] = double(allocations) / double(created);
    state.counters["per_tween"] = benchmark::Counter(double(created), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CreateTween)->Unit(benchmark::kMicrosecond);

void BM_CreateTweeny(benchmark::State& state) {
    std::vector<tweeny::tween<float>> tweens;
    tweens.reserve(1000);
    uint64_t allocations = 0, created = 0;
    for (auto _ : state) {
        uint64_t before = app::AllocationCount();
        for (int i = 0; i < 1000; ++i) tweens.push_back(tweeny::from(0.0f).to(1.0f).during(10u).via(tweeny::easing::cubicOut));
        allocations += app::AllocationCount() - before;
        created += 1000;
        state.PauseTiming();
        tweens.clear();
        state.ResumeTiming();
    }
    state.counters["allocs_per_tween"] = double(allocations) / double(created);
    state.counters["per_tween"] = benchmark::Counter(double(created), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CreateTweeny)->Unit(benchmark::kMicrosecond);

}  // namespace

VENOM_BENCH_MAIN();
