/*
 * Turns scene JSON into objects in a World, either to keep them or only to see whether they build.
 * Both routes share BuildFromFile, which reads, parses and passes the result to a PrefabBuilder;
 * the check builds switched off and then removes what was added. InstallSceneFiles connects the
 * keeping route to the World's own scene loading.
 */
#include "engine/assets/SceneFiles.h"

#include "engine/assets/PrefabBuilder.h"
#include "engine/assets/Resources.h"
#include "engine/core/World.h"

#include <filesystem>

namespace engine {

namespace {

bool BuildFromFile(World& world, const std::string& file, Resources& resources, ContentErrors& errors, bool activate) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        errors.Add(file, "", "missing scene file");
        return false;
    }
    std::string text;
    Json scene;
    if (!ReadTextFile(file, text, errors) || !ParseJson(file, text, scene, errors)) return false;
    PrefabBuilder builder(world, resources, errors);
    return builder.BuildScene(file, scene, activate);
}

}  // namespace

bool BuildSceneFile(World& world, const std::string& sceneName, Resources& resources, ContentErrors& errors) {
    // Checked first because SceneFile returns "" for a bad name, which would be reported as a
    // missing file with no name.
    if (std::string problem = ContentNameProblem(sceneName); !problem.empty()) {
        errors.Add(resources.ContentRoot() + "/scenes", "", "scene " + problem);
        return false;
    }
    return BuildFromFile(world, resources.SceneFile(sceneName), resources, errors, true);
}

bool CheckSceneFile(World& world, const std::string& file, Resources& resources, ContentErrors& errors) {
    // New roots are taken to be at the end of the list: with 3 before and 5 after, the last two
    // are destroyed, also when the build failed.
    size_t rootsBefore = world.ActiveScene().Roots().size();
    bool ok = BuildFromFile(world, file, resources, errors, false);
    while (world.ActiveScene().Roots().size() > rootsBefore) world.DestroyImmediate(*world.ActiveScene().Roots().back());
    return ok;
}

void InstallSceneFiles(World& world, Resources& resources) {
    // The callbacks keep this pointer, so the Resources must outlive their use by the World.
    Resources* r = &resources;
    world.SetSceneFallback([r](World& w, const std::string& name) {
        ContentErrors errors;
        bool ok = BuildSceneFile(w, name, *r, errors);
        // The callback returns only a bool, so the details must be logged here.
        errors.Log();
        return ok;
    },
        [r](const std::string& name) {
            std::error_code ec;
            return std::filesystem::is_regular_file(r->SceneFile(name), ec);
        });
}

void InstallSceneFiles(World& world) { InstallSceneFiles(world, Resources::Global()); }

}  // namespace engine
