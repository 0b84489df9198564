/*
 * Makes the skin cards, the colour strip and the skin panels known to the component registry under
 * the names content files use, along with the fields those files may set.
 */
#include "game/ui/panels/SkinRegistration.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/ui/panels/MainPanel.h"
#include "game/ui/panels/NewColorPanel.h"
#include "game/ui/panels/NewHandPanel.h"
#include "game/ui/panels/NewHatPanel.h"
#include "game/ui/panels/NewSkinPanel.h"
#include "game/ui/panels/SkinPanel.h"
#include "game/ui/panels/SkinRoot.h"
#include "game/ui/root/UiRootRegistration.h"
#include "game/ui/widgets/SkinItemCom.h"

namespace game {

void RegisterSkinComponents(engine::ComponentRegistry& registry) {
    registry.Enum<SkinType>("SkinType", {{"Color", SkinType::Color}, {"Hat", SkinType::Hat}});
    registry.Register<SkinItemCom>("SkinItemCom").Field("skinType", &SkinItemCom::skinType);
    registry.Register<SkinRoot>("SkinRoot");
    RegisterPanel<SkinPanel>(registry);
    RegisterPanel<NewSkinPanel>(registry);
    // Registered by hand because Swatches has to be exposed as a field as well; the opener is
    // therefore added separately on the next line, under the same class name.
    registry.Register<NewColorPanel>(NewColorPanel::ClassName).Field("Swatches", &NewColorPanel::Swatches);
    UIRoot::RegisterOpener(NewColorPanel::ClassName, [](UIRoot& root) { root.Add<NewColorPanel>(); });
    RegisterPanel<NewHandPanel>(registry);
    RegisterPanel<NewHatPanel>(registry);
}

}  // namespace game
