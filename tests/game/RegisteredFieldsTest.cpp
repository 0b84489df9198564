// Every registered field reads back as the JSON a content file holds, and writing that value
// back through the developer inspector's edit path leaves the component as it was.
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneFiles.h"
#include "engine/core/World.h"
#include "engine/inspector/Inspector.h"
#include "game/GameRegistration.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <functional>
#include <string>

using namespace engine;

namespace {
class RegisteredFields : public ::testing::Test {
protected:
    void SetUp() override {
        resources.SetContentRoot(std::getenv("VENOM_CONTENT_DIR") ? std::getenv("VENOM_CONTENT_DIR") : "content");
        game::RegisterAll(resources.Registry(), resources);
    }
    const ComponentRegistry& Registry() const { return resources.Registry(); }

    // Reads every field of every component below root, writes each value back through the
    // inspector and checks the component then reads the same. Returns the fields checked.
    int RoundTrip(GameObject& root) {
        Inspector inspector(world, Registry(), &resources);
        int checked = 0;
        std::function<void(GameObject&)> visit = [&](GameObject& object) {
            for (const InspectorComponent& view : inspector.Inspect(object)) {
                for (const InspectorField& field : view.fields) {
                    std::string where = object.Name() + " " + view.type + "." + field.name;
                    if (!field.readable) {
                        ADD_FAILURE() << where << " cannot be read";
                        continue;
                    }
                    EXPECT_NE(nlohmann::json("(asset)"), field.value) << where << ": an asset with no path";
                    std::string error;
                    if (!inspector.SetField(*view.component, field.name, field.value, &error)) {
                        ADD_FAILURE() << where << " = " << field.value.dump() << " does not read back: " << error;
                        continue;
                    }
                    for (const InspectorComponent& after : inspector.Inspect(object))
                        if (after.component == view.component)
                            for (const InspectorField& f : after.fields)
                                if (f.name == field.name) {
                                    EXPECT_EQ(field.value, f.value) << where;
                                }
                    ++checked;
                }
            }
            for (int i = 0; i < object.GetTransform().ChildCount(); ++i)
                visit(object.GetTransform().GetChild(i)->GetGameObject());
        };
        visit(root);
        return checked;
    }

    World world;
    Resources resources;
};
}  // namespace

// Fresh components of every registered type, and fresh records, can show every field.
TEST_F(RegisteredFields, EveryRegisteredFieldCanBeRead) {
    GameObject& holder = world.CreateObject("Holder");
    holder.SetActive(false);  // no Awake: only the fields are looked at
    for (const std::string& name : Registry().TypeNames()) {
        const TypeInfo* info = Registry().Find(name);
        ASSERT_NE(nullptr, info);
        const void* fields = nullptr;
        std::shared_ptr<void> record;
        if (info->isComponent) {
            Component& component = holder.AddComponent(info->create());
            fields = info->fieldsOf(component);
        } else {
            record = info->createRecord();
            fields = record.get();
        }
        for (const FieldInfo& field : info->fields) {
            if (!field.write) {
                ADD_FAILURE() << name << "." << field.name << " has no reader";
                continue;
            }
            nlohmann::json value;
            field.write(fields, value, Registry());
        }
    }
}

// Shipped content: a run map, interface panels, a free-world prefab and the free-world scene.
TEST_F(RegisteredFields, ShippedContentReadsBackThroughTheInspector) {
    for (const char* path : {"Map/Map1", "UI/MainPanel", "UI/SettingPanel", "Free/House", "Samples/Crate"}) {
        SCOPED_TRACE(path);
        ContentErrors errors;
        InstantiateOptions options;
        options.world = &world;
        GameObject* root = resources.Instantiate(path, options, errors);
        ASSERT_NE(nullptr, root) << (errors.Empty() ? "" : errors.All().front().problem);
        EXPECT_GT(RoundTrip(*root), 0);
        world.DestroyImmediate(*root);
    }
}

TEST_F(RegisteredFields, FreeWorldSceneReadsBackThroughTheInspector) {
    ContentErrors errors;
    ASSERT_TRUE(BuildSceneFile(world, "Play1", resources, errors)) << (errors.Empty() ? "" : errors.All().front().problem);
    int checked = 0;
    for (GameObject* root : world.ActiveScene().Roots()) checked += RoundTrip(*root);
    EXPECT_GT(checked, 0);
}
