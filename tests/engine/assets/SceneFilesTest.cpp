/*
 * Writes scene files, loads them through a World and checks the objects or log lines that result.
 * InstallSceneFiles connects the world to the scenes folder, so it must run before a scene is
 * asked for by name. LoadScene takes the request and the next Tick is run before the result is
 * checked, while LoadSceneNow needs no tick. World has no error list to pass in, so problems are
 * read from the log.
 */
#include "AssetsTestSupport.h"

#include "engine/assets/Resources.h"
#include "engine/assets/SceneFiles.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

using namespace engine;
using assets_test::Probe;

namespace {

struct SceneFixture : ::testing::Test {
    assets_test::TempContent content;
    ComponentRegistry registry;
    Resources resources{registry};
    World world;

    void SetUp() override {
        RegisterAssetsComponents(registry);
        assets_test::RegisterTestComponents(registry);
        resources.SetContentRoot(content.Root());
        InstallSceneFiles(world, resources);
    }
};

}  // namespace

TEST_F(SceneFixture, LoadSceneBuildsTheSceneFileWithReferencesAcrossRoots) {
    content.Write("resources/Parts/Thing.json", R"({"name": "Thing", "children": [{"name": "Part"}]})");
    content.Write("scenes/Arena.json", R"({"objects": [
        {"name": "Canvas", "children": [{"name": "Top"}]},
        {"name": "Player", "components": [{"type": "Probe", "Target": "Canvas/Top", "Targets": ["Thing/Part"]}]},
        {"prefab": "Parts/Thing", "position": [0, 0, 5]}]})");
    // Has to be gone after the load: the root count below allows only the file's three objects.
    world.CreateObject("Old");
    ASSERT_TRUE(world.LoadScene("Arena"));
    world.Tick(1.0f / 60.0f);

    const auto& roots = world.ActiveScene().Roots();
    ASSERT_EQ(roots.size(), 3u);
    EXPECT_EQ(world.ActiveScene().Name(), "Arena");
    EXPECT_EQ(roots[0]->Name(), "Canvas");
    EXPECT_EQ(roots[1]->Name(), "Player");
    EXPECT_EQ(roots[2]->Name(), "Thing");
    auto* probe = roots[1]->GetComponent<Probe>();
    // Paths in a scene start at a root's name. "Thing/Part" belongs to a root listed after Player,
    // so references can be resolved only once all roots are built.
    EXPECT_EQ(probe->Target.Get(), world.Find("Canvas/Top"));
    EXPECT_EQ(probe->Targets.at(0).Get(), world.Find("Thing/Part"));
    EXPECT_TRUE(probe->targetSetAtAwake);
    EXPECT_EQ(roots[2]->GetTransform().LocalPosition(), Vec3(0, 0, 5));
}

// Object "A" is valid, yet it must not appear: one bad object rejects the whole scene.
TEST_F(SceneFixture, ABadSceneFileLoadsNothingAndNamesTheProblem) {
    content.Write("scenes/Broken.json", R"({"objects": [{"name": "A"}, {"components": [{"type": "Probe", "m_Count": true}]}]})");
    LogCapture log;
    world.LoadScene("Broken");
    world.Tick(1.0f / 60.0f);
    EXPECT_TRUE(world.ActiveScene().Roots().empty());
    EXPECT_TRUE(log.Contains("scenes/Broken.json: /objects/1/components/0/m_Count: wrong type"));
    EXPECT_EQ(world.ObjectCount(), 0);

    // The number overflows a double, so parsing stops at its first character, the 31st of the
    // line.
    content.Write("scenes/Huge.json", "{\"objects\": [{\"position\": [0, 1e999, 0]}]}");
    world.LoadScene("Huge");
    world.Tick(1.0f / 60.0f);
    EXPECT_TRUE(log.Contains("scenes/Huge.json: line 1, column 31: bad JSON: number overflow parsing '1e999'"));

    EXPECT_FALSE(world.HasScene("NoSuchScene"));
    EXPECT_FALSE(world.LoadScene("NoSuchScene")) << "an unknown scene is refused up front";
    world.Tick(1.0f / 60.0f);
    EXPECT_TRUE(log.Contains("no scene named 'NoSuchScene'"));
}

// Uses the global registry and the project's real content instead of the fixture's. Renaming the
// objects looked up here in the sample scene breaks this test.
TEST(SceneFilesContent, TheSampleSceneLoads) {
    RegisterAssetsComponents(ComponentRegistry::Global());
    World world;
    InstallSceneFiles(world);
    ASSERT_TRUE(world.LoadSceneNow("Samples"));
    EXPECT_NE(world.Find("Lantern/Right/Halo"), nullptr);
    EXPECT_NE(world.Find("Pools/Parked"), nullptr);
}
