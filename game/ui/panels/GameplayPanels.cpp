/*
 * Passes requests from the run and the course on to the interface, so those callers need no panel
 * types. Calls meant for the main panel look it up afresh through Open and do nothing when there
 * is none. The main panel itself and the level-end panels are added through UIRoot, and floating
 * tips come from VFX under the root object. No panel pointer is kept between calls, so panels may
 * come and go freely.
 */
#include "game/ui/panels/GameplayPanels.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/fx/EffectPools.h"
#include "game/ui/labels/Tip.h"
#include "game/ui/panels/FinishPanels.h"
#include "game/ui/panels/MainPanel.h"
#include "game/ui/panels/NewColorPanel.h"
#include "game/ui/root/UIRoot.h"

namespace game {

namespace {
GameplayPanels s_Panels;
}

void GameplayPanels::Install() {
    // Both interface pointers get the same object, so a caller reaches one instance through
    // either; Uninstall has to clear both together.
    IRunPanels::Inst = &s_Panels;
    ICoursePanels::Inst = &s_Panels;
}

void GameplayPanels::Uninstall() {
    IRunPanels::Inst = nullptr;
    ICoursePanels::Inst = nullptr;
}

MainPanel* GameplayPanels::Open() { return UIRoot::Inst ? UIRoot::Inst->Get<MainPanel>() : nullptr; }

// False tells the caller that no main panel was there to take the amount.
bool GameplayPanels::TakeMoney(float value, bool isCurrency) {
    MainPanel* panel = Open();
    if (panel == nullptr) return false;
    if (isCurrency)
        panel->SetCurrency(value);
    else
        panel->SetMoney(value);
    return true;
}

void GameplayPanels::ShowDouble() {
    if (MainPanel* panel = Open()) panel->ChangeToDouble();
}

void GameplayPanels::ShowMoneyTra(const engine::Vec3& worldPos) {
    // Open gives a panel only when UIRoot::Inst is set, so Inst needs no second test here.
    if (MainPanel* panel = Open()) panel->ShowMoneyTra(UIRoot::Inst->GetUIPos(worldPos));
}

void GameplayPanels::OpenMainPanel() {
    if (UIRoot::Inst) UIRoot::Inst->Add<MainPanel>();
}

// A NewColorPanel that cannot be added falls through to FristFinishPanel. colorIndex matters only
// on the first path.
void GameplayPanels::OpenLevelEndPanels(bool showNewColor, int colorIndex) {
    if (UIRoot::Inst == nullptr) return;
    if (showNewColor)
        if (NewColorPanel* color = UIRoot::Inst->Add<NewColorPanel>()) {
            color->Init(colorIndex);
            return;
        }
    UIRoot::Inst->Add<FristFinishPanel>();
}

void GameplayPanels::SetStartButton(bool active) {
    MainPanel* panel = Open();
    if (panel && panel->StartBtn) panel->StartBtn->GetGameObject().SetActive(active);
}

engine::GameObject* GameplayPanels::ShowLevelTip(engine::Transform& runner, const engine::Vec3& offsetDirection) {
    MainPanel* panel = Open();
    return panel ? panel->ShowLevelTip(runner, offsetDirection) : nullptr;
}

void GameplayPanels::ShowDoubleButton() {
    if (MainPanel* panel = Open()) panel->ShowDoubleButton();
}

void GameplayPanels::RefreshWeaponPro() {
    if (MainPanel* panel = Open()) panel->RefreshWeaponPro();
}

void GameplayPanels::HideCloneButtons() {
    if (MainPanel* panel = Open()) panel->HideCloneButtons();
}

// True means a tip object was obtained, even when it has no text to fill. A Tip component gets
// colour, text and rise; without one, the text at "Tip/Text" is set directly and riseHeight goes
// unused.
bool GameplayPanels::ShowFloatingTip(std::string_view name, const engine::Color& color, std::string_view text,
                                     float riseHeight, const engine::Vec3& uiPosition) {
    if (!UIRoot::Inst || !UIRoot::Inst->Root) return false;
    engine::Transform* tip = VFX::GetResources(name, &UIRoot::Inst->Root->GetTransform());
    if (tip == nullptr) return false;
    tip->SetLocalScale(engine::Vec3(1.0f));
    if (auto* rect = tip->GetGameObject().GetComponent<engine::ui::RectTransform>())
        rect->SetCanvasPosition(engine::Vec2(uiPosition.x, uiPosition.y));
    if (auto* floating = tip->GetGameObject().GetComponent<Tip>()) {
        floating->Init(color, text, riseHeight);
    } else if (engine::Transform* node = tip->Find("Tip/Text")) {
        if (auto* label = node->GetGameObject().GetComponent<engine::ui::Text>()) {
            label->SetText(text);
            label->color = color;
        }
    }
    tip->GetGameObject().SetActive(true);
    return true;
}

}  // namespace game
