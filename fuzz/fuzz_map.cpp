// Maps and scenes as the game reads them: the input built as a prefab (a run level's map, a
// free-world building) and, when it has "objects", as a scene, with every component type of
// the game registered; nested prefabs and assets come from the content folder
// (VENOM_CONTENT_DIR, default "content"). Built switched off, so nothing wakes or plays.
#include "engine/assets/PrefabBuilder.h"
#include "engine/assets/Resources.h"
#include "engine/core/World.h"
#include "game/GameRegistration.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

struct Setup {
    engine::World world{1};
    Setup() {
        game::RegisterAll(engine::ComponentRegistry::Global(), engine::Resources::Global());
        const char* dir = std::getenv("VENOM_CONTENT_DIR");
        engine::Resources::Global().SetContentRoot(dir ? dir : "content");
        world.RegisterScene("Fuzz", [](engine::World&, const std::string&) { return true; });
        world.LoadSceneNow("Fuzz");
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup setup;
    engine::ContentErrors errors;
    engine::PrefabFile prefab{"Map/Fuzz", "fuzz.json", {}};
    if (!engine::ParseJson(prefab.file, std::string(reinterpret_cast<const char*>(data), size), prefab.root, errors)) return 0;
    engine::PrefabBuilder builder(setup.world, engine::Resources::Global(), errors);
    if (engine::GameObject* root = builder.BuildPrefab(prefab, nullptr, false)) setup.world.DestroyImmediate(*root);
    if (prefab.root.is_object() && prefab.root.contains("objects")) {
        engine::ContentErrors sceneErrors;
        engine::PrefabBuilder scenes(setup.world, engine::Resources::Global(), sceneErrors);
        scenes.BuildScene(prefab.file, prefab.root, false);
        setup.world.LoadSceneNow("Fuzz");  // drops what the scene built
    }
    return 0;
}
