/*
 * Fills a world with objects for two named scenes, which RegisterDemoScenes hands over as builder
 * functions. A builder takes the world and a string it ignores, and returns true once its objects
 * are in place. BuildRenderTest sets the render settings, camera and sun first, then adds meshes
 * through MakeMaterial and AddMesh, with some materials shared between objects. Once a scene is
 * built, the code here that still runs is the tentacles' Sway, which moves the bones of the
 * TubeRenderer on its own object as world time passes.
 */
#include "app/DemoScenes.h"

#include "engine/ui/SamplePanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TubeRenderer.h"
#include "engine/render/WorldText.h"

#include <memory>

using namespace engine;

namespace app {
namespace {

// Sways a tube's bones from the body outward like a tentacle at rest.
class Sway : public Component {
public:
    Sway(Vec3 root, Vec3 direction, float length, float phase) : m_Root(root), m_Dir(direction), m_Length(length), m_Phase(phase) {}
    // Poses the tube at once, so its bones are in place before the first LateUpdate.
    void Start() override { Place(); }
    void LateUpdate() override { Place(); }

private:
    // Works out each pose afresh from the root and the world's time, so no error builds up from
    // frame to frame.
    void Place() {
        auto* tube = GetGameObject().GetComponent<TubeRenderer>();
        if (!tube) return;
        float t = float(GetWorld().GetTime().time) * 2.0f + m_Phase;
        int n = tube->BoneCount();
        Vec3 side = math::SafeNormalize(glm::cross(math::Up, m_Dir));
        for (int i = 0; i < n; ++i) {
            // Runs from 0 at the root to 1 at the tip; with the scene's 8 bones, bone 1 is at 1/7.
            // The tube needs at least two bones, because of the division by n - 1.
            float f = float(i) / float(n - 1);
            Vec3 p = m_Root + m_Dir * (f * m_Length);
            // The swing grows from 0 at the root, which stays fixed in the body, to 0.35 at the
            // tip. The f * 3 term puts the tip 3 radians ahead of the root, so the arm bends in a
            // wave.
            p += side * (std::sin(t + f * 3.0f) * 0.35f * f);
            // Arches the middle and lets the tip hang: +0.24 at f = 0.5, -0.45 at f = 1. The
            // scene's roots are at height 0.6, so the tips stay at 0.15, just above the track.
            p.y += std::sin(f * math::Pi) * 0.35f - f * f * 0.45f;
            tube->SetBonePosition(i, p);
        }
    }
    Vec3 m_Root, m_Dir;
    float m_Length, m_Phase;
};

// A bright track texture: near white with faint lane lines and a soft border.
ImagePtr MakeTrackTexture() {
    const int size = 128;
    auto image = std::make_shared<Image>(size, size, Color::White());
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Sampled at the texel's centre, which keeps the pattern symmetric: the border takes
            // five texels on each side, and the lane lines one texel each, at x = 42 and x = 85.
            float u = (float(x) + 0.5f) / float(size);
            Color c(0.93f, 0.95f, 0.98f);
            if (u < 0.04f || u > 0.96f) c = Color(0.55f, 0.78f, 0.98f);
            else if (std::abs(u - 0.333f) < 0.006f || std::abs(u - 0.667f) < 0.006f) c = Color(0.84f, 0.88f, 0.94f);
            // Darkens rows 0-31 and 64-95 slightly. The last band is a plain one, so the bands
            // still alternate where the texture repeats.
            if ((y / 32) % 2 == 0) c = Color(c.r * 0.985f, c.g * 0.985f, c.b * 0.99f);
            image->SetPixel(x, y, c);
        }
    return image;
}

MaterialPtr MakeMaterial(const char* name, Material::Shading shading, Color color) {
    auto m = std::make_shared<Material>(name);
    m->SetShading(shading);
    m->SetColor(color);
    return m;
}

// Shadows are off unless asked for, so the ground and the see-through panes cast none. The
// renderer shares ownership of a material the caller still holds.
GameObject& AddMesh(World& world, const char* name, MeshPtr mesh, MaterialPtr material, Vec3 position,
                    Vec3 euler = Vec3(0), Vec3 scale = Vec3(1), bool shadow = false) {
    GameObject& o = world.CreateObject(name);
    o.GetTransform().SetLocalPosition(position);
    o.GetTransform().SetLocalEulerAngles(euler);
    o.GetTransform().SetLocalScale(scale);
    auto& r = o.AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
    r.castShadows = shadow;
    return o;
}

bool BuildRenderTest(World& world, const std::string&) {
    // Without a render system the texture and settings are skipped, and the objects are still
    // created.
    RenderSystem* rs = world.GetSystem<RenderSystem>();
    if (rs) {
        rs->RegisterTexture("RenderTest/Track", MakeTrackTexture());
        RenderSettings& s = rs->Settings();
        s.ambientLight = Color(0.42f, 0.45f, 0.52f);
        s.fog = true;
        s.fogColor = Color::FromHex(0xbfe6ff);
        s.fogStart = 25.0f;
        // Nearer than the track's far end, which is at z = 70 and so over 78 units from the
        // camera; the end is lost in the fog instead of showing as an edge.
        s.fogEnd = 70.0f;
    }

    GameObject& cam = world.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.GetTransform().SetLocalPosition(Vec3(0, 6.5f, -8.5f));
    // Comes after the position is set, since the direction is taken from there: about 25 degrees
    // downward.
    cam.GetTransform().LookAt(Vec3(0, 0.6f, 4.0f));
    auto& camera = cam.AddComponent<Camera>();
    camera.fieldOfView = 60.0f;
    camera.backgroundColor = Color::FromHex(0x8fd3ff);
    camera.farClipPlane = 200.0f;

    GameObject& sun = world.CreateObject("Directional Light");
    sun.GetTransform().SetLocalEulerAngles(Vec3(50, -30, 0));
    auto& light = sun.AddComponent<Light>();
    light.color = Color(1.0f, 0.97f, 0.92f);
    light.intensity = 0.72f;

    // The track.
    auto track = MakeMaterial("Track", Material::Shading::Lit, Color::White());
    // Must be the name the texture was registered under above.
    track->SetMainTexture("RenderTest/Track");
    // Eight repeats over 80 units make each one 10 long on a track 9 wide, so the pattern is
    // hardly stretched.
    track->SetTextureScale("_MainTex", Vec2(1, 8));
    AddMesh(world, "Track", Mesh::Plane(Vec2(9, 80)), track, Vec3(0, 0, 30));
    auto grass = MakeMaterial("Side", Material::Shading::Lit, Color::FromHex(0x9be27a));
    // The 40-wide strips are centred at 24.5, so their inner edges meet the track's at 4.5.
    AddMesh(world, "SideL", Mesh::Plane(Vec2(40, 80)), grass, Vec3(-24.5f, -0.02f, 30));
    AddMesh(world, "SideR", Mesh::Plane(Vec2(40, 80)), grass, Vec3(24.5f, -0.02f, 30));

    // Lit primitives along the track.
    auto orange = MakeMaterial("Orange", Material::Shading::Lit, Color::FromHex(0xffa43a));
    auto teal = MakeMaterial("Teal", Material::Shading::Lit, Color::FromHex(0x36c9b8));
    auto yellow = MakeMaterial("Yellow", Material::Shading::Unlit, Color::FromHex(0xffe066));
    yellow->SetShading(Material::Shading::Lit);
    // Each upright shape is placed at half its height to stand on the track at y = 0: the 1.2
    // crate at 0.6, the 2.4 pillar at 1.2.
    AddMesh(world, "Crate", Mesh::RoundedBox(Vec3(1.2f), 0.18f, 3), orange, Vec3(-3.0f, 0.6f, 6.0f), Vec3(0, 25, 0), Vec3(1), true);
    AddMesh(world, "Pillar", Mesh::Cylinder(0.45f, 2.4f, 28), teal, Vec3(3.1f, 1.2f, 7.5f), Vec3(0), Vec3(1), true);
    AddMesh(world, "Ball", Mesh::Sphere(0.55f, 28, 18), yellow, Vec3(2.6f, 0.55f, 3.0f), Vec3(0), Vec3(1), true);
    AddMesh(world, "Pill", Mesh::Capsule(0.35f, 1.6f, 24, 8), teal, Vec3(-2.8f, 0.8f, 2.0f), Vec3(0, 0, 20), Vec3(1), true);
    AddMesh(world, "Block", Mesh::Box(Vec3(1.6f, 0.5f, 0.8f)), orange, Vec3(0, 0.25f, 13.0f), Vec3(0), Vec3(1), true);

    // Gate panes: green and red, see-through, with big numbers.
    auto green = MakeMaterial("GateGood", Material::Shading::Transparent, Color(0.2f, 0.85f, 0.35f, 0.55f));
    auto red = MakeMaterial("GateBad", Material::Shading::Transparent, Color(0.95f, 0.25f, 0.25f, 0.55f));
    auto post = MakeMaterial("Post", Material::Shading::Lit, Color(0.96f, 0.96f, 0.98f));
    struct Gate { float x; MaterialPtr m; const char* label; };
    for (const Gate& g : {Gate{-2.2f, green, "+5"}, Gate{2.2f, red, "-3"}}) {
        AddMesh(world, "Pane", Mesh::Box(Vec3(4.2f, 2.4f, 0.08f)), g.m, Vec3(g.x, 1.2f, 10.0f));
        // Posts stand on the pane's side edges. The two inner ones are centred at x = -0.1 and 0.1
        // and are 0.18 wide, which leaves a gap of 0.02 between the gates.
        AddMesh(world, "Post", Mesh::Box(Vec3(0.18f, 2.6f, 0.18f)), post, Vec3(g.x - 2.1f, 1.3f, 10.0f), Vec3(0), Vec3(1), true);
        AddMesh(world, "Post", Mesh::Box(Vec3(0.18f, 2.6f, 0.18f)), post, Vec3(g.x + 2.1f, 1.3f, 10.0f), Vec3(0), Vec3(1), true);
        GameObject& label = world.CreateObject("Label");
        // The pane's front face is at z = 9.96, so the label sits 0.06 nearer the camera and is
        // not hidden inside the pane.
        label.GetTransform().SetLocalPosition(Vec3(g.x, 1.3f, 9.9f));
        auto& text = label.AddComponent<WorldText>();
        text.SetText(g.label);
        text.SetSize(1.5f);
        text.color = Color::White();
        text.outlineWidth = 0.18f;
        text.outlineColor = Color(0.1f, 0.1f, 0.15f, 1.0f);
    }

    // The glossy dark body with a violet rim, and its tentacles.
    auto body = MakeMaterial("Body", Material::Shading::Lit, Color(0.035f, 0.03f, 0.05f));
    body->SetColor("_RimColor", Color(0.75f, 0.32f, 1.2f, 1.0f));
    body->SetFloat("_RimPower", 1.9f);
    body->SetFloat("_Glossiness", 0.85f);
    Vec3 center(0, 0.95f, 3.0f);
    AddMesh(world, "Body", Mesh::Sphere(0.9f, 40, 28), body, center, Vec3(0), Vec3(1.0f, 0.95f, 1.1f), true);
    for (int i = 0; i < 8; ++i) {
        // Steps of 45 degrees; the 0.3 radian offset keeps the arms from pointing straight along
        // the x or z axis.
        float a = (float(i) / 8.0f) * 2.0f * math::Pi + 0.3f;
        Vec3 dir(std::cos(a), 0.0f, std::sin(a));
        GameObject& arm = world.CreateObject("Tentacle");
        auto& tube = arm.AddComponent<TubeRenderer>(20, 10);
        tube.SetBoneCount(8);
        tube.SetRadiusCurve(0.22f, 0.04f, 0.8f);
        tube.SetSharedMaterial(body);
        tube.castShadows = true;
        // The root lies inside the body, 0.6 out where the surface is over 0.8 out, so the tube's
        // start is hidden. Each arm's phase is 0.9 radians past the one before, so neighbours do
        // not sway in step.
        arm.AddComponent<Sway>(center + dir * 0.6f - Vec3(0, 0.35f, 0), dir, 1.9f, float(i) * 0.9f);
    }
    GameObject& score = world.CreateObject("Score");
    score.GetTransform().SetLocalPosition(center + Vec3(0, 1.75f, -1.2f));
    auto& scoreText = score.AddComponent<WorldText>();
    scoreText.SetText("128");
    scoreText.SetSize(0.75f);
    scoreText.billboard = true;
    scoreText.color = Color(1.0f, 0.9f, 0.3f);
    scoreText.outlineWidth = 0.2f;
    scoreText.outlineColor = Color(0.2f, 0.05f, 0.3f);

    // Sparks over the body, repeating so any frame shows some.
    GameObject& fx = world.CreateObject("Sparks");
    fx.GetTransform().SetLocalPosition(center + Vec3(0, 0.9f, -0.6f));
    fx.GetTransform().SetLocalEulerAngles(Vec3(-90, 0, 0));
    auto& sparks = fx.AddComponent<ParticleSystem>();
    sparks.loop = true;
    sparks.duration = 0.8f;
    // A spark lives 0.9, longer than the 0.8 loop, so one burst is still fading when the next
    // begins.
    sparks.bursts = {{0.0f, 24}};
    sparks.emissionRate = 20.0f;
    sparks.startSpeed = 3.5f;
    sparks.spreadAngle = 40.0f;
    sparks.startSize = 0.35f;
    sparks.startLifetime = 0.9f;
    sparks.gravity = Vec3(0, -4.0f, 0);
    sparks.startColor = Color(0.75f, 0.35f, 1.0f, 1.0f);
    sparks.endColor = Color(1.0f, 0.4f, 0.8f, 0.0f);
    sparks.additive = false;
    // A fixed seed keeps the sparks' random values the same from run to run.
    sparks.seed = 7;
    return true;
}

}  // namespace

// The interface toolkit's sample panel over a plain camera: counters, buttons, a filled bar
// and a scroll list.
bool BuildUiSample(World& world, const std::string&) {
    auto& camera = world.CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<Camera>().backgroundColor = Color::FromHex(0x1b1630);
    ui::BuildSamplePanel(world);
    return true;
}

// Has to run before a scene is looked up by name, or these two would count as unknown.
void RegisterDemoScenes(World& world) {
    world.RegisterScene("RenderTest", BuildRenderTest);
    world.RegisterScene("UiSample", BuildUiSample);
}

}  // namespace app
