/*
 * Offers the way from the run level to another scene. Get puts up the loading panel, stops delayed
 * actions, saves, hides the main panel's top parts and requests the scene, in that order; Close
 * only removes the panel. Both buttons end in CloseBtnCB.
 */
#include "game/ui/panels/NewLevelPanel.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/foundation/DataContral.h"
#include "game/foundation/ToolManager.h"
#include "game/ui/panels/LoadPanel.h"
#include "game/ui/panels/MainPanel.h"
#include "game/ui/root/UIRoot.h"

namespace game {

void NewLevelPanel::Init() {
    BasePanel::Init();
    m_CloseBtn = FindChildComponent<engine::ui::Button>("Root/Close");
    m_GetBtn = FindChildComponent<engine::ui::Button>("Root/Get");
    if (m_CloseBtn) m_CloseBtn->onClick.AddListener(this, &NewLevelPanel::OnClose);
    if (m_GetBtn) m_GetBtn->onClick.AddListener(this, &NewLevelPanel::GetBtnCB);
}

void NewLevelPanel::GetBtnCB() {
    if (UIRoot::Inst == nullptr) return;
    LoadPanel* load = UIRoot::Inst->Add<LoadPanel>();
    // Done before the save and the scene change, so that no action delayed by the run fires once
    // its scene has been left.
    if (ToolManager* tools = ToolManager::inst()) tools->StopAllRoutines();  // pending delayed actions
    DataContral::SaveData();
    // The main panel is optional here: when it is not open there is nothing to hide and the change
    // of scene goes on.
    if (MainPanel* main = UIRoot::Inst->Get<MainPanel>()) {
        main->HideTop();
        if (main->Level) main->Level->GetGameObject().SetActive(false);
    }
    if (!GetWorld().LoadScene(SceneName)) engine::Log::Error("NewLevelPanel: the scene \"Play\" could not be loaded");
    if (load) load->Show(1.0f);
    CloseBtnCB();
}

void NewLevelPanel::CloseBtnCB() {
    if (UIRoot::Inst) UIRoot::Inst->Close<NewLevelPanel>();
}

void NewLevelPanel::Close() {
    if (m_CloseBtn) m_CloseBtn->onClick.RemoveListener(this, &NewLevelPanel::OnClose);
    if (m_GetBtn) m_GetBtn->onClick.RemoveListener(this, &NewLevelPanel::GetBtnCB);
}

}  // namespace game
