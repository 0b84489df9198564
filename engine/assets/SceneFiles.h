// Scenes from files: content/scenes/<Name>.json holds {"objects": [node, ...]}, the root
// objects of the scene in order, each written like a prefab node (see PrefabBuilder.h;
// nested prefab instances are allowed). References inside a scene are paths from a root
// object ("Canvas/Top/Money"). A bad scene file loads nothing: the World logs that the scene
// could not be built and leaves it empty, and every problem is logged with file and path.
#pragma once

#include "engine/assets/ContentError.h"

#include <string>

namespace engine {

class Resources;
class World;

// Builds the named scene file into world's loaded scene; false with the problems in errors.
bool BuildSceneFile(World& world, const std::string& sceneName, Resources& resources, ContentErrors& errors);
// Checks a scene file without keeping anything (the objects are built switched off and
// destroyed); used by the content checker.
bool CheckSceneFile(World& world, const std::string& file, Resources& resources, ContentErrors& errors);
// Makes World::LoadScene(name) build scenes from files for names with no registered builder.
void InstallSceneFiles(World& world, Resources& resources);
void InstallSceneFiles(World& world);  // with Resources::Global()

}  // namespace engine
