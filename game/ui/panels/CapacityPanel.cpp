/*
 * Offers a rewarded video and closes once the video's callback has run or the offer is declined.
 * The callback first deals with the reward, then with the pickup in CurrentAD, then with the panel
 * itself. Listeners are added in Init and taken off in Close.
 */
#include "game/ui/panels/CapacityPanel.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/ui/panels/MainPanel.h"
#include "game/ui/root/UIRoot.h"

namespace game {

void CapacityPanel::Init() {
    BasePanel::Init();
    m_ADButton = FindChildComponent<engine::ui::Button>("Root/ADButton");
    m_LoseBtn = FindChildComponent<engine::ui::Button>("Root/Lose");
    if (m_ADButton) m_ADButton->onClick.AddListener(this, &CapacityPanel::ADButtonBtnCB);
    if (m_LoseBtn) m_LoseBtn->onClick.AddListener(this, &CapacityPanel::LoseBtnCB);
}

void CapacityPanel::ADButtonBtnCB() {
    // The answer can arrive after the panel has gone, so the callback holds a weak reference. The
    // grant comes before the panel is checked, so a watched video counts even then.
    engine::WeakRef<engine::Component> self(this);
    MainPanel::ShowRewardAD(m_ADButton, ADEventName, [self](bool t) {
        if (t) {
            if (ICapacityReward::Inst)
                ICapacityReward::Inst->GrantCapacity();
            else
                engine::Log::WarningOnce("CapacityPanel.Grant", "CapacityPanel: no free world to lift the capacity of");
        }
        auto* panel = static_cast<CapacityPanel*>(self.Get());
        if (panel == nullptr) return;
        // Reached whether or not the video was completed; the pickup is held weakly too and may
        // have vanished meanwhile.
        if (engine::Component* ad = panel->CurrentAD.Get()) {
            if (ICapacityReward::Inst)
                ICapacityReward::Inst->RefreshAD(*ad);
            else
                engine::Log::WarningOnce("CapacityPanel.Refresh", "CapacityPanel: no hook to refresh the ad pickup");
        }
        panel->CloseBtnCB();
    });
}

void CapacityPanel::CloseBtnCB() {
    if (UIRoot::Inst) UIRoot::Inst->Close<CapacityPanel>();
}

void CapacityPanel::Close() {
    if (m_ADButton) m_ADButton->onClick.RemoveListener(this, &CapacityPanel::ADButtonBtnCB);
    if (m_LoseBtn) m_LoseBtn->onClick.RemoveListener(this, &CapacityPanel::LoseBtnCB);
}

}  // namespace game
