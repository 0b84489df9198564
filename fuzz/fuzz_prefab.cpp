// The prefab and scene loader over arbitrary JSON: the engine's component and asset types
// (a game type reads through the same field code), nested prefabs and assets from the
// content folder (VENOM_CONTENT_DIR, default "content").
#include "engine/assets/PrefabBuilder.h"
#include "engine/assets/Resources.h"
#include "engine/core/World.h"
#include "engine/anim/AnimRegistration.h"
#include "engine/audio/AudioRegistration.h"
#include "engine/nav/NavRegistration.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/render/RenderRegistration.h"
#include "engine/ui/UiRegistration.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// World and registrations shared by all the inputs one process runs. The registries are
// process-wide, so they are filled once here and not once per input. The world's seed is fixed at
// 1, so each process starts from the same state.
struct Setup {
    engine::World world{1};
    Setup() {
        engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
        engine::RegisterAssetsComponents(registry);
        engine::RegisterAnimComponents(registry);
        engine::RegisterAudioComponents(registry);
        engine::RegisterNavComponents(registry);
        engine::RegisterPhysicsComponents(registry);
        engine::RegisterRenderComponents(registry);
        engine::RegisterRenderAssetTypes(engine::Resources::Global());
        engine::ui::RegisterUiComponents(registry);
        const char* dir = std::getenv("VENOM_CONTENT_DIR");
        engine::Resources::Global().SetContentRoot(dir ? dir : "content");
        // An empty scene: its loader builds nothing and reports success. Loading it a second time
        // is how a scene built from the input is cleared away.
        world.RegisterScene("Fuzz", [](engine::World&, const std::string&) { return true; });
        world.LoadSceneNow("Fuzz");
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built on the first call and kept, so objects left by one input would still be there for the
    // next. The steps below therefore remove what they build.
    static Setup setup;
    engine::ContentErrors errors;
    engine::PrefabFile prefab{"Fuzz/Input", "fuzz.json", {}};
    if (!engine::ParseJson(prefab.file, std::string(reinterpret_cast<const char*>(data), size), prefab.root, errors)) return 0;
    engine::PrefabBuilder builder(setup.world, engine::Resources::Global(), errors);
    // A null result leaves nothing to destroy. A root is destroyed at once, since no frame is
    // ticked here that could do it later.
    if (engine::GameObject* root = builder.BuildPrefab(prefab, nullptr, false)) setup.world.DestroyImmediate(*root);
    // The same document gets a second pass as a scene when it is an object with an "objects" key,
    // such as {"objects": []}. An array or a bare number ends after the prefab pass.
    if (prefab.root.is_object() && prefab.root.contains("objects")) {
        engine::ContentErrors sceneErrors;
        engine::PrefabBuilder scenes(setup.world, engine::Resources::Global(), sceneErrors);
        scenes.BuildScene(prefab.file, prefab.root, false);
        setup.world.LoadSceneNow("Fuzz");  // drops what the scene built
    }
    return 0;
}
