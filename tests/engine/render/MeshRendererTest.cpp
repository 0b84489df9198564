/*
 * Checks which material a MeshRenderer draws with and which renderers RenderSystem keeps in its
 * list. Renderers enter and leave that list as they or their objects are switched on and off, and
 * those made before the system are gathered by a separate call. No GPU is needed, since the tests
 * read only the list, the queue and the counters.
 */
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// The first GetMaterial call gives the renderer its own copy, which it draws from then on. Until
// that call it draws the shared material, as b does throughout.
TEST(MeshRenderer, GetMaterialInstancesWithoutTouchingTheSharedMaterial) {
    World world;
    world.AddSystem<RenderSystem>();
    auto shared = std::make_shared<Material>("Shared");
    shared->SetColor(Color(1, 0, 0));
    auto mesh = Mesh::Box();
    auto& a = world.CreateObject("A").AddComponent<MeshRenderer>(mesh, shared);
    auto& b = world.CreateObject("B").AddComponent<MeshRenderer>(mesh, shared);

    Material& own = a.GetMaterial();
    EXPECT_NE(&own, shared.get());
    EXPECT_EQ(&a.GetMaterial(), &own) << "the copy is made once";
    own.SetColor(Color(0, 1, 0));
    own.SetTextureOffset("_MainTex", Vec2(0, 0.5f));
    // Set on the copy alone, so the HasFloat check below shows that the copy has its own property
    // table and not a reference to the shared one.
    own.SetFloat("_Offset", 0.25f);
    EXPECT_EQ(shared->GetColor(), Color(1, 0, 0));
    EXPECT_EQ(shared->GetTextureOffset("_MainTex"), Vec2(0));
    EXPECT_FALSE(shared->HasFloat("_Offset"));
    EXPECT_EQ(a.SharedMaterial(), shared);
    EXPECT_EQ(a.DrawnMaterial().get(), &own);
    EXPECT_EQ(b.DrawnMaterial(), shared) << "other users keep drawing the shared material";
    // The copy starts from the shared material's values, not from defaults.
    auto& c = world.CreateObject("C").AddComponent<MeshRenderer>(mesh, shared);
    EXPECT_EQ(c.GetMaterial().GetColor(), Color(1, 0, 0));
    EXPECT_EQ(c.GetMaterial().Name(), "Shared");
}

// A renderer is listed only while both its component and its object are on, so each switch is
// tried on a different renderer.
TEST(RenderSystem, TracksEnabledRenderersOnly) {
    World world;
    auto& rs = world.AddSystem<RenderSystem>();
    auto& object = world.CreateObject("A");
    auto& r = object.AddComponent<MeshRenderer>(Mesh::Box(), std::make_shared<Material>());
    auto& other = world.CreateObject("B").AddComponent<MeshRenderer>(Mesh::Box(), std::make_shared<Material>());
    EXPECT_EQ(rs.MeshRenderers().size(), 2u);
    object.SetActive(false);
    ASSERT_EQ(rs.MeshRenderers().size(), 1u);
    EXPECT_EQ(rs.MeshRenderers()[0], &other);
    object.SetActive(true);
    other.SetEnabled(false);
    ASSERT_EQ(rs.MeshRenderers().size(), 1u);
    EXPECT_EQ(rs.MeshRenderers()[0], &r);
    // The other renderer is still disabled, so removing this one must empty the list. Neither the
    // object nor r may be used after this.
    world.DestroyImmediate(object);
    EXPECT_TRUE(rs.MeshRenderers().empty());
    // Immediate meshes last one frame; without a GPU a frame draws and counts nothing.
    rs.DrawMesh(Mesh::Box(), Mat4(1.0f), std::make_shared<Material>());
    EXPECT_EQ(rs.QueuedMeshCount(), 1u);
    world.Tick(1.0f / 60.0f);
    EXPECT_EQ(rs.QueuedMeshCount(), 0u);
    EXPECT_EQ(rs.Stats().drawCalls, 0);
}

}  // namespace

namespace {

// Adding the system does not look for renderers that already exist; RegisterExisting does, and it
// skips disabled ones.
TEST(RenderSystem, RegisterExistingPicksUpComponentsMadeBeforeTheSystem) {
    World world;
    auto& r = world.CreateObject("A").AddComponent<MeshRenderer>(Mesh::Box(), std::make_shared<Material>());
    auto& off = world.CreateObject("B").AddComponent<MeshRenderer>(Mesh::Box(), std::make_shared<Material>());
    off.SetEnabled(false);
    auto& rs = world.AddSystem<RenderSystem>();
    EXPECT_TRUE(rs.MeshRenderers().empty());
    rs.RegisterExisting(world);
    rs.RegisterExisting(world);  // twice is harmless
    ASSERT_EQ(rs.MeshRenderers().size(), 1u);
    EXPECT_EQ(rs.MeshRenderers()[0], &r);
    // A renderer picked up late must be tracked like one that registered itself.
    r.SetEnabled(false);
    EXPECT_TRUE(rs.MeshRenderers().empty()) << "and it is removed again on disable";
}

}  // namespace
