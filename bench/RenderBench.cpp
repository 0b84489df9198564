// Rendering cost: 50 skinned tubes (tentacles, bones moving every frame) and 200 lit meshes
// at 1280x720 into the off-screen target, through the whole frame loop, waiting for the GPU
// each frame. On a machine without a GPU this measures Mesa's software rasteriser. Also the
// CPU-only part (tube skinning) and heap allocations per frame.
#include "app/AllocationHook.h"
#include "bench/BenchSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TubeRenderer.h"
#include "engine/window/Window.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

using namespace engine;

namespace {

// Measures one animated scene twice: drawn on the GPU, and with no GPU set up, where the tubes are
// skinned by explicit calls. Wiggle moves the bones of its tube in every tick, so no tube can keep
// last frame's shape. BuildScene is shared by both cases and needs the RenderSystem added first,
// as both do. Each case runs 60 frames before it starts to time and count allocations.
class Wiggle : public Component {
public:
    explicit Wiggle(Vec3 root, float phase) : m_Root(root), m_Phase(phase) {}
    void Update() override {
        // Used without a null check: the tube must sit on the same object, and BuildScene adds it
        // before this component.
        auto* tube = GetGameObject().GetComponent<TubeRenderer>();
        float t = float(GetWorld().GetTime().time) * 3.0f + m_Phase;
        for (int i = 0; i < tube->BoneCount(); ++i) {
            // Runs from 0 at the root to 1 at the tip, which needs at least two bones. The sway is
            // multiplied by it, so bone 0 stays exactly on m_Root, while the last of 10 bones
            // stands 2.5 higher and swings up to 1 unit along x and z.
            float f = float(i) / float(tube->BoneCount() - 1);
            tube->SetBonePosition(i, m_Root + Vec3(std::sin(t + f * 4.0f) * f, f * 2.5f, std::cos(t * 0.7f + f * 3.0f) * f));
        }
    }

private:
    Vec3 m_Root;
    float m_Phase;
};

void BuildScene(World& world) {
    GameObject& cam = world.CreateObject("Camera");
    cam.GetTransform().SetPosition(Vec3(0, 8, -16));
    cam.GetTransform().LookAt(Vec3(0, 0, 6));
    cam.AddComponent<Camera>().farClipPlane = 200.0f;
    world.CreateObject("Sun").AddComponent<Light>().GetTransform().SetEulerAngles(Vec3(50, -30, 0));
    auto ground = std::make_shared<Material>("Ground");
    auto& g = world.CreateObject("Ground").AddComponent<MeshRenderer>(Mesh::Plane(Vec2(60, 80)), ground);
    g.GetTransform().SetPosition(Vec3(0, 0, 20));
    MeshPtr meshes[] = {Mesh::Sphere(0.5f), Mesh::RoundedBox(Vec3(1), 0.15f, 3), Mesh::Cylinder(0.4f, 1.2f), Mesh::Capsule(0.3f, 1.2f)};
    MaterialPtr materials[4];
    for (int i = 0; i < 4; ++i) {
        materials[i] = std::make_shared<Material>();
        materials[i]->SetColor(Color(0.3f + 0.2f * float(i), 0.6f, 0.9f - 0.2f * float(i)));
    }
    for (int i = 0; i < 200; ++i) {
        auto& o = world.CreateObject("Mesh");
        o.GetTransform().SetPosition(Vec3(float(i % 20) * 2.0f - 19.0f, 0.5f, float(i / 20) * 3.0f));
        // Both arrays use the same index, so a mesh always comes with the same material. The 200
        // objects form just four combinations of 50 each, which matters for any change that groups
        // draws.
        o.AddComponent<MeshRenderer>(meshes[i % 4], materials[i % 4]).castShadows = true;
    }
    auto body = std::make_shared<Material>("Body");
    body->SetColor(Color(0.04f, 0.03f, 0.05f));
    body->SetColor("_RimColor", Color(0.6f, 0.3f, 1.0f));
    body->SetFloat("_Glossiness", 0.8f);
    for (int i = 0; i < 50; ++i) {
        auto& o = world.CreateObject("Tentacle");
        auto& tube = o.AddComponent<TubeRenderer>(16, 8);
        tube.SetBoneCount(10);
        tube.SetRadiusCurve(0.2f, 0.04f);
        // All 50 tubes share this one material, so a change to it shows on every tentacle.
        tube.SetSharedMaterial(body);
        tube.castShadows = true;
        // Ten tentacles per row in five rows. The index serves as the phase, which keeps
        // neighbours from moving in step.
        o.AddComponent<Wiggle>(Vec3(float(i % 10) * 1.5f - 7.0f, 0.2f, float(i / 10) * 2.0f + 1.0f), float(i));
    }
}

void BM_RenderFrameGl(benchmark::State& state) {
    // Must come before the window is created, because SDL reads the variable when its video part
    // starts. The last argument 0 keeps a driver the caller has already chosen.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowOptions options;
    options.hidden = true;
    options.vsync = false;
    std::string error;
    // Declared before the world so that it is destroyed after it: the renderer's GPU objects are
    // released while the window's context still exists.
    auto window = Window::Create(options, &error);
    World world;
    auto& render = world.AddSystem<RenderSystem>();
    // Without a window the GPU setup is not tried, and the error text comes from whichever of the
    // two steps failed.
    if (!window || !render.InitGpu(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    render.SetTargetSize(1280, 720);
    render.SetQuality(RenderQuality::High);  // the samples asked for, on any renderer
    render.Settings().msaaSamples = int(state.range(0));
    render.SetPresentToWindow(false);
    BuildScene(world);
    for (int i = 0; i < 60; ++i) world.Tick(1.0f / 60.0f);
    // Waits for the warm-up frames still queued on the GPU, so the first measured frame does not
    // pay for them.
    render.Finish();
    uint64_t allocations = 0, frames = 0;
    for (auto _ : state) {
        uint64_t before = app::AllocationCount();
        world.Tick(1.0f / 60.0f);
        // Drawing calls can return long before the GPU is done. Without this wait the loop would
        // time only the submission of the work.
        render.Finish();
        allocations += app::AllocationCount() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(allocations) / double(frames);
    // These figures describe the last frame drawn, not an average over the run.
    state.counters["draw_calls"] = render.Stats().drawCalls;
    state.counters["triangles"] = render.Stats().triangles;
    state.SetLabel(render.GpuName());
}
// Argument: samples per pixel of the frame target (4 is the default).
BENCHMARK(BM_RenderFrameGl)->Arg(4)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same scene without a GPU (headless): the frame loop plus tube skinning.
void BM_RenderFrameHeadless(benchmark::State& state) {
    World world;
    world.AddSystem<RenderSystem>();
    BuildScene(world);
    std::vector<TubeRenderer*> tubes;
    // The pointers are collected once and stay valid because nothing in the scene is destroyed
    // while the loop runs.
    world.FindObjectsOfType(tubes);
    for (int i = 0; i < 60; ++i) world.Tick(1.0f / 60.0f);
    uint64_t allocations = 0, frames = 0;
    for (auto _ : state) {
        uint64_t before = app::AllocationCount();
        world.Tick(1.0f / 60.0f);
        // Called after the tick so that the skinning works on the bone positions Wiggle has just
        // set.
        for (TubeRenderer* t : tubes) t->UpdateMesh();
        allocations += app::AllocationCount() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(allocations) / double(frames);
}
BENCHMARK(BM_RenderFrameHeadless)->Unit(benchmark::kMicrosecond);

}  // namespace

VENOM_BENCH_MAIN();
