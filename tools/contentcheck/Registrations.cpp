#include "tools/contentcheck/Registrations.h"

#include "engine/anim/AnimRegistration.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioRegistration.h"
#include "game/foundation/FoundationAssets.h"

namespace contentcheck {

// Each module that registers component types, records or asset types adds its call here
// (the same calls the game makes at start-up), e.g. RegisterRenderComponents(registry).
void RegisterEverything(engine::ComponentRegistry& registry, engine::Resources& resources) {
    engine::RegisterAssetsComponents(registry);
    engine::RegisterAssetsAssetTypes(resources);
    engine::RegisterAudioComponents(registry);
    engine::RegisterAnimComponents(registry);
    game::RegisterFoundationAssetTypes(resources);
}

}  // namespace contentcheck
