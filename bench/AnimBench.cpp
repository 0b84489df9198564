// 100 animators on a five-part rig playing the shipped character controller (idle, run,
// punch with its two events per loop, shoot), switching states every half second.
// Reports time per frame and heap allocations per frame.
#include "app/AllocationHook.h"
#include "bench/BenchSupport.h"
#include "engine/anim/AnimLibrary.h"
#include "engine/anim/AnimMethods.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace engine;

namespace {

class Fighter : public Component {
public:
    int strikes = 0, shots = 0;
    // Adds 1 for arm 0 and 2 for arm 1, so strikes is a sum weighted by arm and an event from arm
    // 0 still shows in it.
    void OnAttack(int arm) { strikes += arm + 1; }
    void OnStarShoot() { ++shots; }
};

void BuildCrowd(World& world, int count) {
    AnimMethods::Register<Fighter>("OnAttack", &Fighter::OnAttack);
    AnimMethods::Register<Fighter>("OnStarShoot", &Fighter::OnStarShoot);
    for (int i = 0; i < count; ++i) {
        GameObject& rig = world.CreateObject("Rig");
        for (const char* part : {"Body", "Head", "ArmL", "ArmR", "LegL", "LegR"}) world.CreateObject(part, &rig.GetTransform());
        rig.AddComponent<Fighter>();
        rig.AddComponent<Animator>("character");
    }
}

// Cycles each animator through the states on its own phase.
class Director : public Component {
public:
    void Update() override {
        ++m_Frame;
        int i = 0;
        for (Animator* a : animators) {
            // Seven frames separate neighbouring animators and each phase lasts 30 frames. At
            // frame 1 animator 0 gets 1 / 30 = 0, which sets no flag, while animator 5 gets (1 +
            // 35) / 30 = 1 and runs.
            int phase = int((m_Frame + i++ * 7) / 30) % 4;
            a->SetBool("IsRun", phase == 1);
            a->SetBool("IsStart", phase == 2);
            a->SetBool("IsShoot", phase == 3);
        }
    }
    std::vector<Animator*> animators;

private:
    int m_Frame = 0;
};

void BM_Animators(benchmark::State& state) {
    AnimLibrary::Shared().SetContentDir(bench::ContentDir());
    World world;
    BuildCrowd(world, int(state.range(0)));
    Director& director = world.CreateObject("Director").AddComponent<Director>();
    // The list borrows pointers from the world, so it is filled once the whole crowd exists and no
    // rig is added or removed afterwards.
    world.FindObjectsOfType(director.animators);
    // 240 frames are two full cycles of 4 * 30, so every animator has been through all four phases
    // before timing starts.
    for (int i = 0; i < 240; ++i) world.Tick(1.0f / 60.0f);  // warm-up
    // Checking the first animator is enough to stop here, since all rigs ask for the same
    // "character" controller.
    if (director.animators.empty() || !director.animators.front()->Controller()) {
        state.SkipWithError("the animators have no controller (content/anim/character.controller.json)");
        return;
    }
    uint64_t allocations = 0, frames = 0;
    for (auto _ : state) {
        // Read right around the tick, so allocations by the benchmark loop itself stay out of the
        // sum.
        uint64_t before = app::AllocationCount();
        world.Tick(1.0f / 60.0f);
        allocations += app::AllocationCount() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(allocations) / double(frames);
    state.counters["animators"] = double(director.animators.size());
    std::vector<Fighter*> fighters;
    world.FindObjectsOfType(fighters);
    // Includes the warm-up, because the fighters' totals are never cleared; a zero here means no
    // animation event reached a Fighter.
    int events = 0;
    for (Fighter* f : fighters) events += f->strikes + f->shots;
    state.counters["events_total"] = events;
}
BENCHMARK(BM_Animators)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

VENOM_BENCH_MAIN();
