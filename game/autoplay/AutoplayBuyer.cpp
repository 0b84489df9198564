/*
 * Picks at most one upgrade card per call, presses it through the caller's tap and notes the
 * purchase. Each call reads the cards of the open panel afresh, drops those that are maxed or
 * hidden, ranks the rest by policy and then checks that the winner can be paid for. Only the
 * policy and the list of purchases live between calls, so Step can be repeated until it returns
 * false and TakeBought then empties the list.
 */
#include "game/autoplay/AutoplayBuyer.h"

#include "engine/core/GameObject.h"
#include "game/foundation/BaseItemModel.h"
#include "game/ui/panels/FinishPanels.h"
#include "game/ui/panels/MainPanel.h"
#include "game/ui/root/UIRoot.h"
#include "game/ui/widgets/BaseItemCom.h"

#include <array>
#include <utility>

namespace game {

// An unknown name leaves out unchanged.
bool AutoplayBuyer::ParsePolicy(std::string_view name, Policy& out) {
    if (name == "none") out = Policy::None;
    else if (name == "cheapest") out = Policy::Cheapest;
    else if (name == "balanced") out = Policy::Balanced;
    else return false;
    return true;
}

const char* AutoplayBuyer::PolicyName(Policy policy) {
    switch (policy) {
        case Policy::None: return "none";
        case Policy::Cheapest: return "cheapest";
        case Policy::Balanced: return "balanced";
    }
    return "";
}

bool AutoplayBuyer::Step(const std::function<bool(engine::GameObject*)>& tap) {
    if (policy == Policy::None || !UIRoot::Inst) return false;
    // The cards of the open panel: the first finish panel covers the main panel when both are there.
    std::array<std::pair<const char*, BaseItemCom*>, 2> cards{};
    if (auto* finish = static_cast<FristFinishPanel*>(UIRoot::Inst->GetByName(FristFinishPanel::ClassName))) {
        cards = {{{"income", finish->Profit}, {"range", finish->Range}}};
    } else if (auto* main = static_cast<MainPanel*>(UIRoot::Inst->GetByName(MainPanel::ClassName))) {
        cards = {{{"level", main->Num}, {"speed", main->Speed}}};
    }
    const std::pair<const char*, BaseItemCom*>* pick = nullptr;
    for (const auto& card : cards) {
        // With neither panel open both entries hold null, so nothing is picked.
        const ItemModel* model = card.second ? card.second->Model() : nullptr;
        if (!model || model->IsMax() || !card.second->GetGameObject().IsActiveInHierarchy()) continue;
        if (policy == Policy::Cheapest && !model->CanUp()) continue;
        const ItemModel* best = pick ? pick->second->Model() : nullptr;
        bool better = true;
        // With levels 3 and 5, balanced takes the level 3 card even if it costs more; on equal
        // level and cost the earlier card stays.
        if (best && policy == Policy::Balanced && model->LV() != best->LV()) better = model->LV() < best->LV();
        else if (best) better = model->Consume() < best->Consume();
        if (better) pick = &card;
    }
    if (!pick || !pick->second->Model()->CanUp()) return false;  // nothing wanted, or saving up for it
    if (!tap(&pick->second->GetGameObject())) return false;
    // The level is read right after the press and one is added for the level being bought.
    m_Bought.push_back(std::string(pick->first) + " " + std::to_string(pick->second->Model()->LV() + 1));
    return true;
}

std::vector<std::string> AutoplayBuyer::TakeBought() {
    std::vector<std::string> bought;
    bought.swap(m_Bought);
    return bought;
}

}  // namespace game
