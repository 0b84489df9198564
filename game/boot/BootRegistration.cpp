/*
 * Ties each boot component class to the ClassName string that content files use for it, so the
 * registry can match the two. SwitchScene alone also exposes a field, which lets content choose
 * its SelectLv.
 */
#include "game/boot/BootRegistration.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/boot/GameSupport.h"
#include "game/boot/LoadScene.h"
#include "game/boot/OfflineControl.h"
#include "game/boot/S0.h"
#include "game/boot/SwitchScene.h"

namespace game {

void RegisterBootComponents(engine::ComponentRegistry& registry) {
    registry.Register<GameSupport>(GameSupport::ClassName);
    registry.Register<S0>(S0::ClassName);
    registry.Register<LoadScene>(LoadScene::ClassName);
    registry.Register<SwitchScene>(SwitchScene::ClassName).Field("SelectLv", &SwitchScene::SelectLv);
    registry.Register<OfflineControl>(OfflineControl::ClassName);
}

}  // namespace game
