// The OpenGL back end, drawing tiny frames off screen (SDL's off-screen driver, so no
// display is needed) and reading pixels back. Skipped when no GL 3.3 context can be made.
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TubeRenderer.h"
#include "engine/window/Window.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <optional>

using namespace engine;

namespace {

struct GpuFixture : ::testing::Test {
    static inline std::unique_ptr<Window> window;
    std::unique_ptr<World> world;
    RenderSystem* rs = nullptr;
    Camera* camera = nullptr;
    Image frame;

    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WindowOptions options;
        options.hidden = true;
        options.vsync = false;
        options.placement.width = options.placement.height = 64;
        std::string error;
        window = Window::Create(options, &error);
    }
    static void TearDownTestSuite() { window.reset(); }

    void SetUp() override {
        if (!window) GTEST_SKIP() << "no OpenGL context";
        NewWorld();
    }
    void TearDown() override { world.reset(); }

    // A fresh world with a render system and a camera at (0, 0, -5) looking along +z.
    void NewWorld() {
        world.reset();
        world = std::make_unique<World>();
        rs = &world->AddSystem<RenderSystem>();
        std::string error;
        ASSERT_TRUE(rs->InitGpu(&error)) << error;
        rs->SetTargetSize(64, 64);
        rs->SetPresentToWindow(false);
        camera = &world->CreateObject("Camera").AddComponent<Camera>();
        camera->backgroundColor = Color(0, 0, 1);
        camera->GetTransform().SetPosition(Vec3(0, 0, -5));
    }

    MaterialPtr Flat(Color c, Material::Shading shading = Material::Shading::Unlit) {
        auto m = std::make_shared<Material>();
        m->SetShading(shading);
        m->SetColor(c);
        return m;
    }
    MeshRenderer& Box(Color c, Vec3 at = Vec3(0), int layer = 0) {
        auto& o = world->CreateObject("Box");
        o.SetLayer(layer);
        o.GetTransform().SetPosition(at);
        return o.AddComponent<MeshRenderer>(Mesh::Box(Vec3(2)), Flat(c));
    }
    Color Frame(int x, int y) {
        world->Tick(1.0f / 60.0f);
        EXPECT_TRUE(rs->ReadPixels(frame));
        return frame.GetPixel(x, y);
    }
    static bool Near(Color a, Color b) {
        return std::abs(a.r - b.r) < 0.05f && std::abs(a.g - b.g) < 0.05f && std::abs(a.b - b.b) < 0.05f;
    }
};

TEST_F(GpuFixture, CullingMaskAndCameraOrder) {
    Box(Color(1, 0, 0), Vec3(0), 3);
    EXPECT_TRUE(Near(Frame(32, 32), Color(1, 0, 0))) << "the box faces the camera";
    EXPECT_TRUE(Near(frame.GetPixel(1, 1), Color(0, 0, 1))) << "the clear colour around it";
    camera->cullingMask = ~Layers::Mask(3);
    EXPECT_TRUE(Near(Frame(32, 32), Color(0, 0, 1))) << "layer 3 is masked out";

    // A second camera of higher depth draws after the first, over its picture.
    Box(Color(0, 1, 0), Vec3(0), 4);
    camera->cullingMask = Layers::Mask(3);
    auto& top = world->CreateObject("Top").AddComponent<Camera>();
    top.GetTransform().SetPosition(Vec3(0, 0, -5));
    top.cullingMask = Layers::Mask(4);
    top.clearFlags = Camera::ClearFlags::DepthOnly;
    top.depth = 1;
    EXPECT_TRUE(Near(Frame(32, 32), Color(0, 1, 0)));
    top.depth = -1;  // now it draws first and the red box wins
    EXPECT_TRUE(Near(Frame(32, 32), Color(1, 0, 0)));
}

TEST_F(GpuFixture, LitMaterialsTakeTheRimAndTheTextureTransform) {
    auto& r = Box(Color(0, 0, 0));
    auto lit = Flat(Color(0, 0, 0), Material::Shading::Lit);
    r.SetSharedMaterial(lit);
    world->CreateObject("Sun").AddComponent<Light>();
    rs->Settings().ambientLight = Color::Black();
    Color plain = Frame(32, 32);
    EXPECT_LT(plain.r + plain.g + plain.b, 0.05f) << "black stays black without a rim";
    lit->SetColor("_RimColor", Color(1, 0, 1, 1));
    lit->SetFloat("_RimPower", 0.01f);  // rim over the whole face
    Color rim = Frame(32, 32);
    EXPECT_GT(rim.r, 0.5f);
    EXPECT_GT(rim.b, 0.5f);
    EXPECT_LT(rim.g, 0.1f);

    // A red and a green texel, side by side (w x h = 2 x 1) or stacked (1 x 2), under a
    // material of that scale and offset.
    auto redGreen = [&](const char* path, int w, int h, Vec2 scale, Vec2 offset) {
        auto image = std::make_shared<Image>(w, h);
        image->SetPixel(0, 0, Color(1, 0, 0));
        image->SetPixel(w - 1, h - 1, Color(0, 1, 0));
        rs->RegisterTexture(path, image);
        auto textured = Flat(Color::White());
        textured->SetMainTexture(path);
        textured->SetTextureScale("_MainTex", scale);
        textured->SetTextureOffset("_MainTex", offset);
        r.SetSharedMaterial(textured);
    };
    // "_MainTex" scale and offset pick the texel: left red and right green; a scale of 0 has
    // every point sample the offset.
    redGreen("test/halves", 2, 1, Vec2(0), Vec2(0.25f, 0.5f));
    EXPECT_TRUE(Near(Frame(32, 32), Color(1, 0, 0)));
    r.GetMaterial().SetTextureOffset("_MainTex", Vec2(0.75f, 0.5f));
    EXPECT_TRUE(Near(Frame(32, 32), Color(0, 1, 0)));

    // "_Offset" lifts the texture by that share of the face, clamped to [0, 1]: a door
    // texture, red below (v < 0.5) and green above, shown half a texture high from 0.5.
    redGreen("test/door", 1, 2, Vec2(0, 0.5f), Vec2(0.5f, 0.5f));
    const std::pair<float, Color> lifts[] = {{0.0f, Color(0, 1, 0)}, {1.0f, Color(1, 0, 0)}, {5.0f, Color(1, 0, 0)},
                                             {-2.0f, Color(0, 1, 0)}};
    for (const auto& [lift, colour] : lifts) {
        r.GetMaterial().SetFloat("_Offset", lift);
        EXPECT_TRUE(Near(Frame(32, 32), colour)) << "_Offset " << lift;
    }
}

// The low quality draws screen-filling meshes after the rest and lights small ones per
// vertex: what is in front stays in front, and a small lit ball reads as it does at high.
TEST_F(GpuFixture, LowQualityKeepsWhatIsInFrontAndLightsLikeHigh) {
    Box(Color(1, 0, 0));
    Box(Color(0, 1, 0), Vec3(0, 0, 10)).GetTransform().SetLocalScale(Vec3(40, 40, 1));  // a wall behind
    auto lit = Flat(Color(0.2f, 0.4f, 0.8f), Material::Shading::Lit);
    lit->SetColor("_RimColor", Color(1, 0, 1, 1));
    lit->SetFloat("_Glossiness", 0.5f);
    auto& sphere = world->CreateObject("Ball");
    sphere.GetTransform().SetPosition(Vec3(2.2f, 0, 0));
    sphere.AddComponent<MeshRenderer>(Mesh::Sphere(0.6f), lit);
    world->CreateObject("Sun").AddComponent<Light>().GetTransform().SetEulerAngles(Vec3(40, 30, 0));
    Color ball[2];
    for (RenderQuality q : {RenderQuality::High, RenderQuality::Low}) {
        rs->SetQuality(q);
        EXPECT_TRUE(Near(Frame(32, 32), Color(1, 0, 0))) << QualityName(q) << ": the box before the wall";
        EXPECT_TRUE(Near(frame.GetPixel(2, 2), Color(0, 1, 0))) << QualityName(q) << ": the wall around it";
        ball[q == RenderQuality::Low] = frame.GetPixel(55, 32);
        EXPECT_GT(ball[q == RenderQuality::Low].b, ball[q == RenderQuality::Low].g) << QualityName(q) << ": the ball, not the wall";
    }
    EXPECT_NEAR(ball[0].r, ball[1].r, 0.08f);
    EXPECT_NEAR(ball[0].g, ball[1].g, 0.08f);
    EXPECT_NEAR(ball[0].b, ball[1].b, 0.08f);
}

// Low quality picks the coarse mesh by the share of the screen an object covers, not by its
// pixels: a tall phone draws the same triangles as a small one.
TEST_F(GpuFixture, LowQualityDetailDoesNotDependOnTheResolution) {
    auto& ball = world->CreateObject("Ball");
    ball.GetTransform().SetPosition(Vec3(0, 0, 35));  // a small share of the screen
    ball.AddComponent<MeshRenderer>(Mesh::Sphere(0.6f), Flat(Color(1, 1, 0), Material::Shading::Lit));
    world->CreateObject("Sun").AddComponent<Light>().GetTransform().SetEulerAngles(Vec3(40, 30, 0));
    auto trianglesAt = [&](RenderQuality q, int w, int h) {
        rs->SetQuality(q);
        rs->SetTargetSize(w, h);
        world->Tick(1.0f / 60.0f);
        return rs->Stats().triangles;
    };
    int full = trianglesAt(RenderQuality::High, 64, 64);
    int small = trianglesAt(RenderQuality::Low, 64, 64);
    EXPECT_LT(small, full) << "the coarse sphere at low quality";
    EXPECT_EQ(trianglesAt(RenderQuality::Low, 1080, 2400), small);
    EXPECT_EQ(trianglesAt(RenderQuality::Low, 32, 32), small);
}

// Each kind of material is its own shader program, and low quality lights and fogs by
// cheaper means: every kind draws, and looks the same at both qualities.
TEST_F(GpuFixture, EveryMaterialKindDrawsAlikeAtBothQualities) {
    struct Case {
        const char* name;
        Material::Shading shading;
        float gloss, rim;
        bool fog;
    };
    const Case cases[] = {
        {"unlit", Material::Shading::Unlit, 0, 0, false},          {"lit", Material::Shading::Lit, 0, 0, false},
        {"glossy", Material::Shading::Lit, 0.5f, 0, false},        {"rim", Material::Shading::Lit, 0, 1, false},
        {"glossy rim", Material::Shading::Lit, 0.5f, 1, false},    {"transparent", Material::Shading::Transparent, 0, 0, false},
        {"additive", Material::Shading::Additive, 0, 0, false},    {"unlit in fog", Material::Shading::Unlit, 0, 0, true},
        {"glossy rim in fog", Material::Shading::Lit, 0.5f, 1, true},
    };
    world->CreateObject("Sun").AddComponent<Light>().GetTransform().SetEulerAngles(Vec3(40, 30, 0));
    auto& ball = world->CreateObject("Ball").AddComponent<MeshRenderer>(Mesh::Sphere(1.5f), Flat(Color::White()));
    for (const Case& c : cases) {
        auto m = Flat(Color(0.9f, 0.5f, 0.2f, 0.6f), c.shading);
        m->SetFloat("_Glossiness", c.gloss);
        m->SetColor("_RimColor", Color(0.2f, 0.3f, 1.0f, c.rim));
        ball.SetSharedMaterial(m);
        rs->Settings().fog = c.fog;
        rs->Settings().fogColor = Color(0, 1, 0);
        rs->Settings().fogStart = 2.0f;
        rs->Settings().fogEnd = 8.0f;
        Color seen[2];
        for (RenderQuality q : {RenderQuality::High, RenderQuality::Low}) {
            rs->SetQuality(q);
            seen[q == RenderQuality::Low] = Frame(32, 32);
            EXPECT_FALSE(Near(seen[q == RenderQuality::Low], Color(0, 0, 1))) << c.name << " at " << QualityName(q) << ": drawn";
        }
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR((&seen[0].r)[i], (&seen[1].r)[i], 0.06f) << c.name << ", channel " << i;
    }
}

// Objects of one mesh whose materials differ only in colour are one instanced draw call,
// each in its own place and colour; another look is a draw of its own.
TEST_F(GpuFixture, ObjectsOfOneMeshAndLookDrawAsInstancesOfOneCall) {
    MeshPtr cube = Mesh::Box(Vec3(1));
    const Color colors[3] = {Color(1, 0, 0), Color(0, 1, 0), Color(1, 1, 0)};
    for (int i = 0; i < 3; ++i) {
        auto& o = world->CreateObject("Cube");
        o.GetTransform().SetPosition(Vec3(float(i - 1) * 1.5f, 0, 0));
        o.AddComponent<MeshRenderer>(cube, Flat(colors[i]));
    }
    for (RenderQuality q : {RenderQuality::High, RenderQuality::Low}) {
        rs->SetQuality(q);
        EXPECT_TRUE(Near(Frame(15, 32), colors[0])) << QualityName(q);
        EXPECT_TRUE(Near(frame.GetPixel(32, 32), colors[1])) << QualityName(q);
        EXPECT_TRUE(Near(frame.GetPixel(49, 32), colors[2])) << QualityName(q);
        EXPECT_EQ(rs->Stats().drawCalls, 1) << QualityName(q);
        EXPECT_EQ(rs->Stats().objectsDrawn, 3) << QualityName(q);
    }
    auto& lit = world->CreateObject("LitCube");
    lit.GetTransform().SetPosition(Vec3(0, 1.6f, 0));
    lit.AddComponent<MeshRenderer>(cube, Flat(Color(0, 1, 1), Material::Shading::Lit));
    Frame(32, 32);
    EXPECT_EQ(rs->Stats().drawCalls, 2);
}

// Copies of earlier and later made in that order into one block, the later one at the lower
// address or at the higher; the two pointers share the block.
template <typename T>
std::pair<std::shared_ptr<T>, std::shared_ptr<T>> MadeInOrder(bool laterAtLowerAddress, const T& earlier, const T& later) {
    auto block = std::make_shared<std::array<std::optional<T>, 2>>();
    std::optional<T>& first = (*block)[laterAtLowerAddress ? 1 : 0];
    std::optional<T>& second = (*block)[laterAtLowerAddress ? 0 : 1];
    first.emplace(earlier);
    second.emplace(later);
    return {std::shared_ptr<T>(block, &*first), std::shared_ptr<T>(block, &*second)};
}

// Where two coplanar surfaces tie in depth the one drawn last shows. Among equals, meshes,
// textures and tube materials draw in the order they were made, so the picture is the same
// whichever of the two lies lower in memory (addresses change from run to run).
TEST_F(GpuFixture, CoplanarTiesDrawInTheOrderThingsWereMadeWhateverTheirAddresses) {
    const Color earlier(1, 0, 0), later(0, 1, 0);
    enum Kind { Meshes, Textures, TubeMaterials };
    auto build = [&](Kind kind, bool laterAtLowerAddress) {
        if (kind == Meshes) {
            auto [a, b] = MadeInOrder(laterAtLowerAddress, *Mesh::Quad(Vec2(4)), *Mesh::Quad(Vec2(4)));
            world->CreateObject("Earlier").AddComponent<MeshRenderer>(a, Flat(earlier));
            world->CreateObject("Later").AddComponent<MeshRenderer>(b, Flat(later));
        } else if (kind == Textures) {
            auto [a, b] = MadeInOrder(laterAtLowerAddress, Image(1, 1, earlier), Image(1, 1, later));
            rs->RegisterTexture("test/earlier", a);
            rs->RegisterTexture("test/later", b);
            MeshPtr quad = Mesh::Quad(Vec2(4));
            for (const char* path : {"test/earlier", "test/later"}) {
                auto textured = Flat(Color::White());
                textured->SetMainTexture(path);
                world->CreateObject(path).AddComponent<MeshRenderer>(quad, textured);
            }
        } else {
            auto [a, b] = MadeInOrder(laterAtLowerAddress, *Flat(earlier), *Flat(later));
            for (const MaterialPtr& material : {a, b}) {
                auto& tube = world->CreateObject("Tube").AddComponent<TubeRenderer>(2, 8);
                tube.SetBoneCount(2);
                tube.SetBonePosition(0, Vec3(-2, 0, 0));
                tube.SetBonePosition(1, Vec3(2, 0, 0));
                tube.SetRadiusCurve(1.0f, 1.0f);
                tube.SetSharedMaterial(material);
            }
        }
    };
    const char* names[] = {"meshes", "textures", "tube materials"};
    for (Kind kind : {Meshes, Textures, TubeMaterials}) {
        for (bool laterAtLowerAddress : {false, true}) {
            NewWorld();
            rs->SetQuality(RenderQuality::High);  // the low one may draw both quads with one coarse mesh
            build(kind, laterAtLowerAddress);
            EXPECT_TRUE(Near(Frame(32, 32), later))
                << names[kind] << (laterAtLowerAddress ? ", the later at the lower address" : ", the later at the higher address");
        }
    }
}

// Blob shadows darken the ground under their casters; one parked far above casts none
// (the blob grows with height and would otherwise cover the ground).
TEST_F(GpuFixture, BlobShadowsDarkenTheGroundUnderCastersButNotFarAbove) {
    auto& ground = world->CreateObject("Ground");
    ground.GetTransform().SetPosition(Vec3(0, -0.05f, 0));
    ground.GetTransform().SetLocalScale(Vec3(40, 0.1f, 40));
    ground.AddComponent<MeshRenderer>(Mesh::Box(Vec3(1)), Flat(Color::White()));
    camera->GetTransform().SetPosition(Vec3(0, 8, 0));
    camera->GetTransform().SetEulerAngles(Vec3(90, 0, 0));  // looking straight down
    auto& caster = world->CreateObject("Caster");
    caster.GetTransform().SetPosition(Vec3(0, 1, 0));
    caster.GetTransform().SetLocalScale(Vec3(0.2f));
    auto& r = caster.AddComponent<MeshRenderer>(Mesh::Box(Vec3(1)), Flat(Color(1, 0, 0)));
    r.castShadows = true;
    r.shadowRadius = 2.0f;
    for (RenderQuality q : {RenderQuality::High, RenderQuality::Low}) {
        rs->SetQuality(q);
        caster.GetTransform().SetPosition(Vec3(0, 1, 0));
        Color near = Frame(36, 32), far = frame.GetPixel(3, 3);
        EXPECT_LT(near.r, 0.9f) << QualityName(q) << ": in the blob";
        EXPECT_GT(near.r, 0.4f) << QualityName(q) << ": a soft blob, not a hole";
        EXPECT_TRUE(Near(far, Color::White())) << QualityName(q) << ": the ground beyond it";
        caster.GetTransform().SetPosition(Vec3(0, 1000, 0));
        EXPECT_TRUE(Near(Frame(36, 32), Color::White())) << QualityName(q) << ": nothing under a caster far above";
    }
}

TEST_F(GpuFixture, ImmediateMeshesDrawForOneFrame) {
    rs->DrawMesh(Mesh::Box(Vec3(2)), Mat4(1.0f), Flat(Color(1, 1, 0)));
    EXPECT_TRUE(Near(Frame(32, 32), Color(1, 1, 0)));
    EXPECT_TRUE(Near(Frame(32, 32), Color(0, 0, 1)));
}

TEST_F(GpuFixture, DrawListClipsAndFillsDistanceFields) {
    DrawList2D list;
    rs->AddDrawList(&list);
    // A plain quad over the whole target, clipped to the left half.
    list.SetState(nullptr, Fill2D::Texture, Clip2D{Vec4(0, 0, 32, 64)});
    list.AddQuad(Vec2(0), Vec2(64), Vec2(0), Vec2(1), Color(1, 1, 1));
    Frame(0, 0);
    EXPECT_TRUE(Near(frame.GetPixel(10, 32), Color(1, 1, 1)));
    EXPECT_TRUE(Near(frame.GetPixel(50, 32), Color(0, 0, 1)));

    // Distance-field fill: inside (alpha 0.8) takes the colour, outside (0.2) nothing, and
    // an outline wide enough to reach 0.2 paints the outside with the outline colour.
    Image inside(2, 2, Color(1, 1, 1, 0.8f)), outside(2, 2, Color(1, 1, 1, 0.2f));
    list.Clear();
    list.SetState(&inside, Fill2D::DistanceField, Clip2D{}, 0.02f);
    list.AddQuad(Vec2(0, 0), Vec2(32, 32), Vec2(0), Vec2(1), Color(1, 0, 0));
    list.SetState(&outside, Fill2D::DistanceField, Clip2D{}, 0.02f);
    list.AddQuad(Vec2(32, 0), Vec2(64, 32), Vec2(0), Vec2(1), Color(1, 0, 0));
    list.SetState(&outside, Fill2D::DistanceField, Clip2D{}, 0.02f, 0.4f, Color(0, 1, 0));
    list.AddQuad(Vec2(0, 32), Vec2(32, 64), Vec2(0), Vec2(1), Color(1, 0, 0));
    Frame(0, 0);
    EXPECT_TRUE(Near(frame.GetPixel(16, 16), Color(1, 0, 0)));
    EXPECT_TRUE(Near(frame.GetPixel(48, 16), Color(0, 0, 1)));
    EXPECT_TRUE(Near(frame.GetPixel(16, 48), Color(0, 1, 0)));
    EXPECT_GE(rs->Stats().drawCalls, 3);
    rs->RemoveDrawList(&list);
}

}  // namespace
