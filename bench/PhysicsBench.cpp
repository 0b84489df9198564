// Physics and navigation under load: a fixed step with 300 bodies and 200 triggers,
// 10,000 ray casts, 10,000 box overlaps, and 100 navigation agents updating. Each reports
// time per frame (one step, one batch of queries, one agent update) and allocations per
// frame: ours (operator new) and the libraries' own (Bullet and Detour allocate through
// their hooks, counted here).
#include "app/AllocationHook.h"
#include "bench/BenchSupport.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/foundation/PhysicsLayers.h"

#include <DetourAlloc.h>
#include <LinearMath/btAlignedAllocator.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>

using namespace engine;

namespace {

// A running total over both libraries that is not reset between benchmarks, so a reader must take
// the difference of two loads. Relaxed order is enough because the number guards no other data.
std::atomic<uint64_t> g_LibraryAllocations{0};
// Counts calls, not bytes, and releases are not counted. The block comes from malloc because the
// matching release hook is std::free; the two must be changed together.
void* CountedBulletAlloc(size_t size) {
    g_LibraryAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}
void* CountedDetourAlloc(size_t size, dtAllocHint) {
    g_LibraryAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}
// Each benchmark calls this before it builds its World, so the libraries' blocks for that scene
// come from the counting hooks. The flag makes repeated calls harmless, which matters because the
// benchmark library may run one function several times while it picks an iteration count.
void InstallLibraryCounters() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    btAlignedAllocSetCustom(CountedBulletAlloc, std::free);
    dtAllocSetCustom(CountedDetourAlloc, std::free);
}

// Sums allocations over bracketed frames: Begin notes both running totals, End adds the growth
// since then and counts one frame. Work outside a Begin and End pair, such as warm-up, is left
// out. Three frames with 2, 0 and 4 allocations report 2.0 per frame. Report divides by the frame
// count, so it needs at least one End before it.
struct Counts {
    uint64_t ours = 0, library = 0, frames = 0;
    uint64_t startOurs = 0, startLibrary = 0;
    void Begin() {
        startOurs = app::AllocationCount();
        startLibrary = g_LibraryAllocations.load();
    }
    void End() {
        ours += app::AllocationCount() - startOurs;
        library += g_LibraryAllocations.load() - startLibrary;
        ++frames;
    }
    void Report(benchmark::State& state) const {
        state.counters["allocs_per_frame"] = double(ours) / double(frames);
        state.counters["lib_allocs_per_frame"] = double(library) / double(frames);
    }
};

// An arena of 60 x 60 with a ground, 250 dynamic bodies bouncing in walls, 50 kinematic
// movers sweeping back and forth, and 200 static triggers spread over the floor.
class Sweeper : public Component {
public:
    float phase = 0;
    void FixedUpdate() override {
        phase += GetWorld().GetTime().deltaTime;
        Vec3 p = GetTransform().Position();
        // Only x is driven, so each mover keeps its own lane in z. The sine keeps x within 25 of
        // the centre, short of the walls at 30, and one full sweep takes 2 pi / 0.7, about 9
        // seconds.
        GetTransform().SetPosition({25.0f * std::sin(phase * 0.7f), p.y, p.z});
    }
};

class TriggerCounter : public Component {
public:
    int enters = 0;
    void OnTriggerEnter(Component&) override { ++enters; }
};

// Positions and velocities are drawn from the world's generator in creation order, so adding,
// removing or reordering a draw changes the scene after it and makes figures incomparable with
// earlier runs.
void BuildPhysicsScene(World& world) {
    world.AddSystem<PhysicsWorld>();
    auto box = [&](const char* name, Vec3 p, Vec3 size) {
        GameObject& o = world.CreateObject(name);
        o.GetTransform().SetPosition(p);
        o.AddComponent<BoxCollider>(size);
        return &o;
    };
    // Centred at -0.5 and 1 thick, so the top face lies at y = 0, the level the other heights here
    // are measured from.
    box("Ground", {0, -0.5f, 0}, {60, 1, 60})->SetLayer(game::PhysicsLayers::Ground);
    box("Wall", {30, 2, 0}, {1, 4, 60});
    box("Wall", {-30, 2, 0}, {1, 4, 60});
    box("Wall", {0, 2, 30}, {60, 4, 1});
    box("Wall", {0, 2, -30}, {60, 4, 1});
    Random& random = world.GetRandom();
    for (int i = 0; i < 250; ++i) {
        GameObject& o = world.CreateObject("Body");
        o.GetTransform().SetPosition({random.Range(-28.0f, 28.0f), random.Range(0.5f, 6.0f), random.Range(-28.0f, 28.0f)});
        if (i % 2) o.AddComponent<SphereCollider>(0.4f);
        else o.AddComponent<BoxCollider>(Vec3(0.7f));
        auto& body = o.AddComponent<Rigidbody>();
        body.SetVelocity({random.Range(-4.0f, 4.0f), 0, random.Range(-4.0f, 4.0f)});
        o.SetLayer(game::PhysicsLayers::Player);
    }
    for (int i = 0; i < 50; ++i) {
        GameObject& o = world.CreateObject("Mover");
        // Spreads the 50 lanes evenly from z = -27 (i = 0) to z = 27 (i = 49), about 1.1 apart.
        // The divisor is 49 because 50 movers have 49 gaps.
        o.GetTransform().SetPosition({0, 0.6f, -27.0f + 54.0f * float(i) / 49.0f});
        o.AddComponent<CapsuleCollider>(0.4f, 1.2f);
        o.AddComponent<Rigidbody>().SetKinematic(true);
        // The starting phase differs by one second from mover to mover, so they do not sweep side
        // by side.
        o.AddComponent<Sweeper>().phase = float(i);
        o.SetLayer(game::PhysicsLayers::Player);
    }
    for (int i = 0; i < 200; ++i) {
        GameObject& o = world.CreateObject("Trigger");
        o.GetTransform().SetPosition({random.Range(-28.0f, 28.0f), 0.5f, random.Range(-28.0f, 28.0f)});
        if (i % 2) o.AddComponent<SphereCollider>(1.0f, true);
        else o.AddComponent<BoxCollider>(Vec3(2, 1, 2), true);
        o.AddComponent<TriggerCounter>();
        o.SetLayer(game::PhysicsLayers::Target);
    }
}

void BM_PhysicsStep(benchmark::State& state) {
    InstallLibraryCounters();
    World world(3);
    BuildPhysicsScene(world);
    // 300 ticks of 0.02 are 6 simulated seconds, enough for the bodies dropped from up to y = 6 to
    // land and spread before counting starts.
    for (int i = 0; i < 300; ++i) world.Tick(0.02f);  // warm-up: pools and pair caches at their peak
    Counts counts;
    for (auto _ : state) {
        counts.Begin();
        world.Tick(0.02f);  // one fixed step
        counts.End();
    }
    counts.Report(state);
    state.counters["bodies"] = world.GetSystem<PhysicsWorld>()->BodyCount();
    state.counters["colliders"] = world.GetSystem<PhysicsWorld>()->ColliderCount();
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

void BM_RayCasts10k(benchmark::State& state) {
    InstallLibraryCounters();
    World world(3);
    BuildPhysicsScene(world);
    // The world is ticked only here, not in the timed loop, so each batch queries the same resting
    // snapshot and the figure holds no simulation cost.
    for (int i = 0; i < 100; ++i) world.Tick(0.02f);
    PhysicsWorld& physics = *world.GetSystem<PhysicsWorld>();
    Counts counts;
    int hits = 0;
    RaycastHit hit;
    for (auto _ : state) {
        counts.Begin();
        for (int i = 0; i < 10000; ++i) {
            // Maps i to a 100 by 100 grid with steps of 0.55, from -27.5 to 26.95 on both axes,
            // which stays inside the walls. For i = 250 the column is 50 and the row 2, giving x =
            // 0 and z = -26.4.
            Vec3 origin(float(i % 100) * 0.55f - 27.5f, 10.0f, float(i / 100) * 0.55f - 27.5f);
            // Half straight down onto the ground layer, half slanted against everything.
            if (i % 2) hits += physics.RayCast(origin, {0, -1, 0}, hit, 20.0f, Layers::Mask(12));
            else hits += physics.RayCast(origin, {0.3f, -1, 0.2f}, hit, 20.0f);
        }
        counts.End();
    }
    benchmark::DoNotOptimize(hits);
    counts.Report(state);
}
// The time shown is for a whole batch: 5,000 microseconds would mean 0.5 per ray.
BENCHMARK(BM_RayCasts10k)->Unit(benchmark::kMicrosecond);

void BM_BoxOverlaps10k(benchmark::State& state) {
    InstallLibraryCounters();
    World world(3);
    BuildPhysicsScene(world);
    for (int i = 0; i < 100; ++i) world.Tick(0.02f);
    PhysicsWorld& physics = *world.GetSystem<PhysicsWorld>();
    std::vector<Collider*> found;
    // The list is created once and passed to each query, so its first growth is not counted; a
    // result longer than 64 could still add an allocation of ours.
    found.reserve(64);
    Counts counts;
    int total = 0;
    // A turn of 30 degrees about the vertical axis keeps the query box from lining up with the
    // world axes.
    Quat turn = math::EulerDegrees({0, 30, 0});
    for (auto _ : state) {
        counts.Begin();
        for (int i = 0; i < 10000; ++i) {
            Vec3 centre(float(i % 100) * 0.55f - 27.5f, 0.5f, float(i / 100) * 0.55f - 27.5f);
            total += physics.BoxOverlap(centre, {1, 0.5f, 1}, turn, found, Layers::Mask(7) | Layers::Mask(9));
        }
        counts.End();
    }
    benchmark::DoNotOptimize(total);
    counts.Report(state);
}
BENCHMARK(BM_BoxOverlaps10k)->Unit(benchmark::kMicrosecond);

// 100 agents on an 80 x 80 floor with 12 obstacles, each walking to a new random goal on
// arrival.
class Wanderer : public Component {
public:
    // Expects a NavAgent on the same object, since the pointer is used unchecked. A new agent has
    // no destination, so the first goals are set during the warm-up. Goals stay 2 units inside the
    // floor's edge at 40.
    void Update() override {
        auto* agent = GetGameObject().GetComponent<NavAgent>();
        if (!agent->HasDestination() || agent->HasArrived()) {
            Random& r = GetWorld().GetRandom();
            agent->SetDestination({r.Range(-38.0f, 38.0f), 0, r.Range(-38.0f, 38.0f)});
        }
    }
};

void BM_NavAgents100(benchmark::State& state) {
    InstallLibraryCounters();
    World world(5);
    NavMeshWorld& nav = world.AddSystem<NavMeshWorld>();
    world.CreateObject("Floor").AddComponent<NavMeshSource>(NavSourceShape::Quad, Vec3(80, 0, 80));
    for (int i = 0; i < 12; ++i) {
        GameObject& o = world.CreateObject("Obstacle");
        // Lays the obstacles out in 4 columns and 3 rows: i = 6 is column 2, row 1, so x = 9 and z
        // = 0.
        o.GetTransform().SetPosition({float(i % 4) * 18.0f - 27.0f, 1, float(i / 4) * 22.0f - 22.0f});
        o.AddComponent<NavMeshSource>(NavSourceShape::Box, Vec3(6, 2, 3), true);
    }
    // Built after the floor and obstacles exist, as they are its sources, and before the agents
    // that walk on it.
    nav.Build(world);
    Random& random = world.GetRandom();
    for (int i = 0; i < 100; ++i) {
        GameObject& o = world.CreateObject("Agent");
        o.GetTransform().SetPosition({random.Range(-38.0f, 38.0f), 0, random.Range(-38.0f, 38.0f)});
        o.AddComponent<NavAgent>();
        o.AddComponent<Wanderer>();
    }
    for (int i = 0; i < 300; ++i) world.Tick(1.0f / 60.0f);
    Counts counts;
    for (auto _ : state) {
        counts.Begin();
        world.Tick(1.0f / 60.0f);  // the agents' update is nearly all of this frame
        counts.End();
    }
    counts.Report(state);
    state.counters["polygons"] = nav.PolygonCount();
}
BENCHMARK(BM_NavAgents100)->Unit(benchmark::kMicrosecond);

}  // namespace
VENOM_BENCH_MAIN();
