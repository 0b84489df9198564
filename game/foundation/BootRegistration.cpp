/*
 * Registers the boot components by their ClassName, so that the registry can tie each name to its
 * type; a component left out here is not registered by this function.
 */
#include "game/foundation/BootRegistration.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/foundation/GameSupport.h"
#include "game/foundation/LoadScene.h"
#include "game/foundation/OfflineControl.h"
#include "game/foundation/S0.h"
#include "game/foundation/SwitchScene.h"

namespace game {

void RegisterBootComponents(engine::ComponentRegistry& registry) {
    registry.Register<GameSupport>(GameSupport::ClassName);
    registry.Register<S0>(S0::ClassName);
    registry.Register<LoadScene>(LoadScene::ClassName);
    // SelectLv is also registered as a named field, bound to its member.
    registry.Register<SwitchScene>(SwitchScene::ClassName).Field("SelectLv", &SwitchScene::SelectLv);
    registry.Register<OfflineControl>(OfflineControl::ClassName);
}

}  // namespace game
