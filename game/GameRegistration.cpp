#include "game/GameRegistration.h"

#include "engine/anim/AnimRegistration.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioRegistration.h"
#include "game/foundation/FoundationAssets.h"

namespace game {

// One line per module; a module's types are registered by its own function.
void RegisterAll(engine::ComponentRegistry& registry, engine::Resources& resources) {
    engine::RegisterAssetsComponents(registry);
    engine::RegisterAssetsAssetTypes(resources);
    engine::RegisterAudioComponents(registry);
    engine::RegisterAnimComponents(registry);
    RegisterFoundationAssetTypes(resources);
}

}  // namespace game
