/*
 * Ties the class names used in content files to their C++ types in the component registry, and
 * gives UIRoot an opener through which the main panel can be added by name.
 */
#include "game/ui/panels/MainPanelRegistration.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/ui/panels/MainPanel.h"
#include "game/ui/panels/EvolutionPanel.h"
#include "game/ui/panels/OfflinePanel.h"
#include "game/ui/root/UIRoot.h"
#include "game/ui/widgets/BaseItemCom.h"
#include "game/ui/widgets/EvolutionItemCom.h"
#include "game/ui/widgets/FreeItemCom.h"

namespace game {

void RegisterMainPanelComponents(engine::ComponentRegistry& registry) {
    registry.Register<MainPanel>(MainPanel::ClassName);
    registry.Register<OfflinePanel>(OfflinePanel::ClassName);
    registry.Register<EvolutionPanel>(EvolutionPanel::ClassName);
    // The opener captures nothing and works on the root it is handed, so it holds no reference to
    // a particular UIRoot.
    UIRoot::RegisterOpener(MainPanel::ClassName, [](UIRoot& root) { root.Add<MainPanel>(); });
    registry.Register<BaseItemCom>("BaseItemCom");
    registry.Register<FreeItemCom>("FreeItemCom").Field("ADHideTime", &FreeItemCom::ADHideTime);
    registry.Register<EvolutionItemCom>("EvolutionItemCom");
}

}  // namespace game
