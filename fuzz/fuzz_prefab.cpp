// The prefab and scene loader over arbitrary JSON: the engine's component and asset types
// (a game type reads through the same field code), nested prefabs and assets from the
// content folder (VENOM_CONTENT_DIR, default "content").
#include "fuzz/PrefabInput.h"
#include "engine/anim/AnimRegistration.h"
#include "engine/audio/AudioRegistration.h"
#include "engine/nav/NavRegistration.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/render/RenderRegistration.h"
#include "engine/ui/UiRegistration.h"

namespace {

fuzzing::PrefabInput& Input() {
    static const bool registered = [] {
        engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
        engine::RegisterAssetsComponents(registry);
        engine::RegisterAnimComponents(registry);
        engine::RegisterAudioComponents(registry);
        engine::RegisterNavComponents(registry);
        engine::RegisterPhysicsComponents(registry);
        engine::RegisterRenderComponents(registry);
        engine::RegisterRenderAssetTypes(engine::Resources::Global());
        engine::ui::RegisterUiComponents(registry);
        return true;
    }();
    (void)registered;
    static fuzzing::PrefabInput input;
    return input;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input().Build("Fuzz/Input", data, size);
    return 0;
}
