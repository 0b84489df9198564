/*
 * Shows the picture of one colour and returns to the level-end flow when closed. Init() wires the
 * button, Init(int) fills the picture, and the No button runs through CloseBtnCB like any other
 * close.
 */
#include "game/ui/panels/NewColorPanel.h"

#include "engine/assets/Resources.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/foundation/DataContral.h"
#include "game/ui/panels/NewPanelParts.h"
#include "game/ui/root/UIRoot.h"

namespace game {

void NewColorPanel::Init() {
    BasePanel::Init();
    m_NoBtn = FindChildComponent<engine::ui::Button>("Root/No");
    if (m_NoBtn) m_NoBtn->onClick.AddListener(this, &NewColorPanel::NoBtnCB);
}

void NewColorPanel::Init(int index) {
    auto* icon = FindChildComponent<engine::ui::Image>("Root/Icon");
    if (icon == nullptr) return;
    // The tint has to be set before SetIcon: a sprite that loads resets the colour to white, while
    // a failed load leaves this tint visible.
    if (index >= 0 && size_t(index) < Swatches.size()) icon->color = Swatches[size_t(index)];
    newpanels::SetIcon(icon, DataContral::Config.ColorIcons, index);
}

void NewColorPanel::Close() {
    if (m_NoBtn) m_NoBtn->onClick.RemoveListener(this, &NewColorPanel::NoBtnCB);
}

void NewColorPanel::CloseBtnCB() {
    if (UIRoot::Inst) UIRoot::Inst->Close<NewColorPanel>();
    // A free function, so the panel's members are not touched after the close above.
    newpanels::OpenFirstFinishPanel();
}

}  // namespace game
