/*
 * Fills in the money-paid upgrade card: the base card is bound to the model, and these overrides
 * supply its text, payment and follow-up.
 */
#include "game/ui/widgets/BaseItemCom.h"

#include "engine/assets/Localization.h"
#include "game/course/CourseHost.h"
#include "game/foundation/BaseItemModel.h"
#include "game/fx/EffectPools.h"
#include "game/run/GameContral.h"
#include "game/run/MainPlayer.h"

namespace game {

void BaseItemCom::Init(BaseItemModel* itemModel) {
    ItemModel = itemModel;
    Bind(itemModel);
}

std::string BaseItemCom::LevelText() const {
    // Saved levels count from zero, so a saved 0 is shown as 1.
    return engine::Localization::Global().Get("General/Level") + " " + std::to_string(Model()->LV() + 1);
}

void BaseItemCom::Pay(float price) { ICoursePanels::ChangeMoney(price); }

void BaseItemCom::AfterAddLV() {
    const int id = Model()->ID;
    // Just these two upgrades refresh the runner, and only while a run level has one.
    if (id == 1 || id == 2)
        if (MainPlayer* runner = GameContral::RunLevelPlayer()) runner->RefreshValue(true);
    SFX::ShowSound("Click");
}

}  // namespace game
