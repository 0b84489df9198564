// One frame of the core loop: 2,000 objects, 5,000 components with an update each and
// 1,000 running routines. Reports time per frame and heap allocations per frame.
#include "app/AllocationHook.h"
#include "bench/BenchSupport.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

// Times World::Tick on a scene where Spinner moves its own transform each frame and Waiter keeps
// an endless routine suspended between waits. BuildScene fills the world, then 120 unmeasured
// ticks run before timing starts. The allocation counter is read on both sides of each measured
// tick, so setup and warm-up stay out of the figures.
class Spinner : public Component {
public:
    void Update() override {
        Transform& t = GetTransform();
        t.SetLocalPosition(t.LocalPosition() + Vec3(0, 0, GetWorld().GetTime().deltaTime));
    }
};

class Waiter : public Component {
public:
    int wakes = 0;
    void Start() override { StartRoutine(Loop()); }
    Routine Loop() {
        while (true) {
            co_await WaitSeconds(0.05f);
            ++wakes;
            co_await NextFrame();
        }
    }
};

void BuildScene(World& world) {
    for (int i = 0; i < 2000; ++i) {
        // Every fourth object is a root and the three after it become children of the newest root:
        // objects 1 to 3 hang under object 0. Index 0 has to be a root, because Roots().back()
        // needs a non-empty list.
        Transform* parent = i % 4 == 0 ? nullptr : &world.ActiveScene().Roots().back()->GetTransform();
        auto& object = world.CreateObject("Object", parent);
        int components = i < 1000 ? 3 : 2;  // 5,000 in all
        for (int c = 0; c < components; ++c) object.AddComponent<Spinner>();
        if (i < 1000) object.AddComponent<Waiter>();
    }
}

void BM_CoreFrame(benchmark::State& state) {
    World world;
    BuildScene(world);
    for (int i = 0; i < 120; ++i) world.Tick(1.0f / 60.0f);  // warm-up: every pool at its peak
    uint64_t allocations = 0, frames = 0;
    for (auto _ : state) {
        uint64_t before = app::AllocationCount();
        world.Tick(1.0f / 60.0f);
        allocations += app::AllocationCount() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(allocations) / double(frames);
    state.counters["routines"] = world.Routines().ActiveCount();
    state.counters["objects"] = world.ObjectCount();
}
BENCHMARK(BM_CoreFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

VENOM_BENCH_MAIN();
