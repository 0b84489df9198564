/*
 * Fills a list of stage cards and can reveal one of them with a delay. Init(bool) resets the
 * state, collects the cards and hands InitUI to ToolManager; InitUI then sets each card and, in
 * unlock mode, schedules the reveal. Both deferred steps hold weak references, because the panel
 * or a card may be destroyed before they run.
 */
#include "game/ui/panels/EvolutionPanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/foundation/ToolManager.h"
#include "game/ui/root/UIRoot.h"
#include "game/ui/widgets/EvolutionItemCom.h"

namespace game {

void EvolutionPanel::Awake() {
    RootTra = FindChild("Root");
    CloseBtn = FindChildComponent<engine::ui::Button>("Root/Close");
    NameTxt = FindChildComponent<engine::ui::Text>("Root/Name");
    scrollRect = FindChildComponent<engine::ui::ScrollView>("Root/Scroll View");
    ViewportImg = FindChildComponent<engine::ui::Image>("Root/Scroll View/Viewport");
    ContentTra = FindChild("Root/Scroll View/Viewport/Content");
}

void EvolutionPanel::Init(bool isUnlock) {
    IsUnlock = isUnlock;
    Rank = 1;
    if (CloseBtn) {
        // Removing first keeps one registration when Init(bool) runs again on the same panel;
        // otherwise a click would call back several times.
        CloseBtn->onClick.RemoveListener(this, &EvolutionPanel::CloseBtnCB);
        CloseBtn->onClick.AddListener(this, &EvolutionPanel::CloseBtnCB);
    }
    ItemComs.clear();
    if (ContentTra) ContentTra->GetGameObject().GetComponentsInChildren(ItemComs, true);
    engine::WeakRef<engine::Component> self(this);
    ToolManager::inst()->DoAction([self] {
        if (auto* panel = static_cast<EvolutionPanel*>(self.Get())) panel->InitUI();
    });
}

void EvolutionPanel::InitUI() {
    for (size_t i = 0; i < ItemComs.size(); ++i) {
        const int32_t card = int32_t(i);
        // With Rank 1, unlock mode marks only card 0, as 0 < 1, and leaves card 1 for the reveal;
        // the other mode marks cards 0 and 1.
        ItemComs[i]->Init(IsUnlock ? card < Rank : Rank >= card);
    }
    // Rank is used as an index below, so a list with too few cards simply gets no reveal.
    if (!IsUnlock || Rank < 0 || size_t(Rank) >= ItemComs.size()) return;
    engine::WeakRef<engine::Component> reveal(ItemComs[size_t(Rank)]);
    ToolManager::inst()->DoAction(RevealDelay, [reveal] {
        if (auto* card = static_cast<EvolutionItemCom*>(reveal.Get())) card->Show();
    });
}

void EvolutionPanel::Close() {
    if (CloseBtn) CloseBtn->onClick.RemoveListener(this, &EvolutionPanel::CloseBtnCB);
}

void EvolutionPanel::CloseBtnCB() {
    if (UIRoot::Inst) UIRoot::Inst->Close<EvolutionPanel>();
}

}  // namespace game
