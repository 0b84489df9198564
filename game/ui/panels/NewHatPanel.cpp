/*
 * Offers one hat and applies the result of the rewarded video. Init() wires the buttons, and
 * Init(int, action) must follow to choose the hat and store the callback. Both the video's result
 * and the Lose button end in CloseBtnCB, while the stored callback is run from Close, so it does
 * not depend on which button was used.
 */
#include "game/ui/panels/NewHatPanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/foundation/DataContral.h"
#include "game/run/GameContral.h"
#include "game/run/MainPlayer.h"
#include "game/run/RunVenom.h"
#include "game/ui/panels/MainPanel.h"
#include "game/ui/root/UIRoot.h"

namespace game {

void NewHatPanel::Init() {
    BasePanel::Init();
    m_ADButton = FindChildComponent<engine::ui::Button>("Root/ADButton");
    m_LoseBtn = FindChildComponent<engine::ui::Button>("Root/Lose");
    if (m_ADButton) m_ADButton->onClick.AddListener(this, &NewHatPanel::ADButtonBtnCB);
    if (m_LoseBtn) m_LoseBtn->onClick.AddListener(this, &NewHatPanel::LoseBtnCB);
}

void NewHatPanel::Init(int index, std::function<void()> action) {
    CloseCB = std::move(action);
    WorldModel* world = DataContral::CurrentWorld();
    const size_t hats = world ? world->Info->HatStates.size() : 0;
    // The index is clamped against HatStates only. HatADStates is a separate list, so its own size
    // is checked before the write below.
    SelectIndex = ClampIndex(index, hats);
    if (engine::Transform* icons = FindChild("Root/Icons"))
        for (engine::Transform* child : icons->Children())
            child->GetGameObject().SetActive(child->SiblingIndex() == SelectIndex);
    if (world && size_t(SelectIndex) < world->Info->HatADStates.size()) world->Info->HatADStates[size_t(SelectIndex)] = true;
}

void NewHatPanel::ADButtonBtnCB() {
    // The result may arrive after the panel has gone, hence the weak reference. The hat index
    // lives in the panel, so in that case nothing is unlocked.
    engine::WeakRef<engine::Component> self(this);
    MainPanel::ShowRewardAD(m_ADButton, ADEventName, [self](bool t) {
        auto* panel = static_cast<NewHatPanel*>(self.Get());
        if (panel == nullptr) return;
        WorldModel* world = DataContral::CurrentWorld();
        if (t && world && size_t(panel->SelectIndex) < world->Info->HatStates.size()) {
            // Unlock and select come before SelectSkin below, which is called without an index and
            // so needs the world's choice to be up to date.
            world->UnlockHat(panel->SelectIndex);
            world->SelectHat(panel->SelectIndex);
            // The runner's body puts the new hat on at once.
            MainPlayer* player = GameContral::RunLevelPlayer();
            if (RunVenom* venom = player ? player->Venom.Get() : nullptr) venom->SelectSkin();
        }
        panel->CloseBtnCB();
    });
}

void NewHatPanel::CloseBtnCB() {
    if (UIRoot::Inst) UIRoot::Inst->Close<NewHatPanel>();
}

void NewHatPanel::Close() {
    if (m_ADButton) m_ADButton->onClick.RemoveListener(this, &NewHatPanel::ADButtonBtnCB);
    if (m_LoseBtn) m_LoseBtn->onClick.RemoveListener(this, &NewHatPanel::LoseBtnCB);
    if (CloseCB) {
        // The callback is moved out and the member cleared before the call, so a callback that
        // leads back into Close finds nothing to run a second time.
        auto cb = std::move(CloseCB);
        CloseCB = nullptr;
        cb();
    }
}

}  // namespace game
