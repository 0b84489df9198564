/*
 * Fills in the diamond-paid upgrade card: Init binds the model to the base card, whose overrides
 * here supply the texts, the payment and the effects of a new level on the free world.
 */
#include "game/ui/widgets/FreeItemCom.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/course/CourseHost.h"
#include "game/foundation/Const.h"
#include "game/foundation/DataContral.h"
#include "game/foundation/FreeItemModel.h"
#include "game/fx/EffectPools.h"

namespace game {

void FreeItemCom::Awake() {
    UpgradeItemCom::Awake();
    if (engine::Transform* info = GetGameObject().GetTransform().Find("Info"))
        InfoTxt = info->GetGameObject().GetComponent<engine::ui::Text>();
}

void FreeItemCom::Init(FreeItemModel* itemModel) {
    ItemModel = itemModel;
    Bind(itemModel);
}

std::string FreeItemCom::LevelText() const {
    return "<size=20><color=white>lv </color></size>" + std::to_string(Model()->LV());
}

void FreeItemCom::RefreshExtra() {
    // "Info" is optional in the template; without it the card shows no value text.
    if (InfoTxt) InfoTxt->SetText(Model()->ValueStr());
}

void FreeItemCom::Pay(float price) { ICoursePanels::ChangeCurrency(price); }

void FreeItemCom::AfterAddLV() {
    const int id = Model()->ID;
    if (id == 6) {
        WorldModel* world = DataContral::CurrentWorld();
        // The machine's model recomputes its data after its upgrade; this needs a current world
        // that has such a machine.
        if (world && world->DiamondMachineModel) world->DiamondMachineModel->RefreshData();
    }
    // Null while no map is open; the level and the click sound do not depend on it.
    IFreeUpgrades* free = IFreeUpgrades::Inst;
    if (id == 5 && free) free->RefreshCapacity();
    if (free) free->PlayUpgradeEffect();
    SFX::ShowSound("Click");
    if (free) free->AdjustNum(Const::OnceUpNum);
}

}  // namespace game
