// Content files can name the components of every module: the sample prefabs build with
// their fields applied.
#include "engine/assets/Resources.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/WorldText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameRegistration.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace engine;

namespace {
class Registered : public ::testing::Test {
protected:
    void SetUp() override {
        resources.SetContentRoot(std::getenv("VENOM_CONTENT_DIR") ? std::getenv("VENOM_CONTENT_DIR") : "content");
        // Has to come before any prefab is built, because content names its components by their
        // registered types.
        game::RegisterAll(resources.Registry(), resources);
    }
    // Builds a prefab in the test's world and turns each content error into a test failure with
    // its file and place. The result can still be null, so callers assert on it before use.
    GameObject* Build(const char* path) {
        ContentErrors errors;
        InstantiateOptions options;
        options.world = &world;
        GameObject* object = resources.Instantiate(path, options, errors);
        for (const auto& e : errors.All()) ADD_FAILURE() << e.file << ": " << e.place << ": " << e.problem;
        return object;
    }
    World world;
    Resources resources;
};
}  // namespace

TEST_F(Registered, ScenePrefabWithMeshPhysicsTextAndParticles) {
    GameObject* crate = Build("Samples/Crate");
    ASSERT_NE(nullptr, crate);
    auto* renderer = crate->GetComponent<MeshRenderer>();
    ASSERT_NE(nullptr, renderer);
    ASSERT_TRUE(renderer->GetMesh());
    EXPECT_NEAR(1.0f, renderer->GetMesh()->LocalBounds().Size().x, 1e-3f);
    ASSERT_TRUE(renderer->SharedMaterial());
    // Loading the same path again must give the very same material object, not an equal copy.
    EXPECT_EQ(resources.Load<Material>("Samples/Glow"), renderer->SharedMaterial()) << "materials are shared";
    EXPECT_TRUE(renderer->castShadows);
    EXPECT_EQ(Vec3(1), crate->GetComponent<BoxCollider>()->Size());
    EXPECT_TRUE(crate->GetComponent<Rigidbody>()->IsKinematic());
    EXPECT_FLOAT_EQ(2.0f, crate->GetComponent<Rigidbody>()->Mass());
    auto* label = crate->Find("Label")->GetComponent<WorldText>();
    EXPECT_EQ("+5", label->Text());
    EXPECT_FLOAT_EQ(0.6f, label->Size());
    auto* sparks = crate->Find("Sparks")->GetComponent<ParticleSystem>();
    ASSERT_EQ(1u, sparks->bursts.size());
    EXPECT_EQ(12, sparks->bursts[0].count);
}

TEST_F(Registered, InterfacePrefabWithIconsTextAndButtonTarget) {
    GameObject* bar = Build("Samples/CounterBar");
    ASSERT_NE(nullptr, bar);
    GameObject* money = bar->Find("Money");
    ASSERT_NE(nullptr, money);
    EXPECT_EQ(Vec2(40, -40), money->GetComponent<ui::RectTransform>()->AnchoredPosition());
    // The button's target comes from the prefab file; comparing pointers shows that it resolved to
    // the image on this same object.
    EXPECT_EQ(money->GetComponent<ui::Image>(), money->GetComponent<ui::Button>()->targetGraphic.Get());
    EXPECT_TRUE(bar->Find("Money/Icon")->GetComponent<ui::Image>()->GetSprite()) << "built-in icon by name";
    EXPECT_EQ("1.2K", bar->Find("Money/Num")->GetComponent<ui::Text>()->GetText());
    EXPECT_EQ(Layers::UI, money->Layer());
}

// Writes one faulty mesh file per case, then expects a null result and exactly one error that
// tells where the fault is.
TEST_F(Registered, BadMeshFilesNameTheFileAndPlace) {
    auto dir = std::filesystem::temp_directory_path() / "venom-mesh-test";
    std::filesystem::create_directories(dir);
    struct Case {
        const char* text;
        // Path to the offending key inside the JSON; empty means the root of the file.
        const char* place;
        // Looked for as a substring of the message. The empty text matches any message, so the
        // case whose indices 1 and 2 exceed its single position checks just the place and that an
        // error is raised.
        const char* problem;
    } cases[] = {
        {R"({"shape": "Cube"})", "/shape", "unknown shape"},
        {R"({"shape": "Box", "size": [1, 2]})", "/size", "expected [x, y, z]"},
        {R"({"shape": "Sphere", "radius": "big"})", "/radius", "expected a number"},
        {R"({"positions": [[0, 0, 0]], "indices": [0, 1, 2]})", "", ""},
        {R"([1, 2])", "", "not a JSON object"},
    };
    // Dereferenced without a check, so it relies on the mesh type having been registered in SetUp.
    auto& type = *resources.FindAssetType(typeid(Mesh));
    for (const Case& c : cases) {
        // Each case overwrites the same file. The stream that writes it is a temporary, so the
        // file is flushed and closed before LoadFile opens it.
        std::string file = (dir / "Bad.mesh.json").string();
        { std::ofstream(file) << c.text; }
        ContentErrors errors;
        EXPECT_EQ(nullptr, resources.LoadFile(type, "Bad", file, errors)) << c.text;
        // Stops the test on a wrong count, because the lines below index the first error.
        ASSERT_EQ(1u, errors.Size()) << c.text;
        EXPECT_EQ(file, errors.All()[0].file);
        EXPECT_EQ(c.place, errors.All()[0].place) << c.text;
        EXPECT_NE(std::string::npos, errors.All()[0].problem.find(c.problem)) << c.text;
    }
    std::filesystem::remove_all(dir);
}
