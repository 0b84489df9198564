/*
 * Registers the panels and the one watcher component that are not tied to a stage of play, and
 * points the root's awake and destroy hooks at the GameplayPanels pair.
 */
#include "game/ui/panels/CommonPanelRegistration.h"

#include "game/ui/panels/AdDebugPanel.h"
#include "game/ui/panels/DebugPanel.h"
#include "game/ui/panels/GameplayPanels.h"
#include "game/ui/panels/LoadPanel.h"
#include "game/ui/panels/RewardedVideoPanel.h"
#include "game/ui/panels/SettingPanel.h"
#include "game/ui/root/UiRootRegistration.h"

namespace game {

void RegisterCommonPanelComponents(engine::ComponentRegistry& registry) {
    UIRoot::OnRootAwake = &GameplayPanels::Install;
    UIRoot::OnRootDestroy = &GameplayPanels::Uninstall;
    RegisterPanel<SettingPanel>(registry);
    RegisterPanel<LoadPanel>(registry);
    RegisterPanel<DebugPanel>(registry);
    RegisterPanel<AdDebugPanel>(registry);
    RegisterPanel<RewardedVideoPanel>(registry);
    // The watcher goes into the registry directly, under a name given here, and not through
    // RegisterPanel.
    registry.Register<RewardedVideoWatcher>("RewardedVideoWatcher");
}

}  // namespace game
