/*
 * Registers the level-end panels, the pre-level offers, the new-level panel and the capacity panel
 * in a single call on the given registry.
 */
#include "game/ui/panels/LevelEndRegistration.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/ui/panels/CapacityPanel.h"
#include "game/ui/panels/FinishPanels.h"
#include "game/ui/panels/NewLevelPanel.h"
#include "game/ui/panels/NewSkinPanel.h"
#include "game/ui/panels/OfferPanels.h"
#include "game/ui/root/UiRootRegistration.h"

namespace game {

void RegisterLevelEndComponents(engine::ComponentRegistry& registry) {
    // RegisterPanel takes one class at a time, so a new panel of this group needs its own line.
    RegisterPanel<FristFinishPanel>(registry);
    RegisterPanel<NextFinishPanel>(registry);
    RegisterPanel<UpChangePanel>(registry);
    RegisterPanel<UpDoorPanel>(registry);
    RegisterPanel<AddYearPanel>(registry);
    RegisterPanel<NewLevelPanel>(registry);
    RegisterPanel<CapacityPanel>(registry);
}

}  // namespace game
