/*
 * Fills its texts and icon once, in Init, from the highest hand index of the current world, so
 * later changes to the world do not show while it is open. The No button leads to CloseBtnCB,
 * which closes the panel before the finish panel is opened.
 */
#include "game/ui/panels/NewHandPanel.h"

#include "engine/assets/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/foundation/DataContral.h"
#include "game/ui/panels/NewPanelParts.h"
#include "game/ui/root/UIRoot.h"

#include <string>

namespace game {

void NewHandPanel::Init() {
    BasePanel::Init();
    WorldModel* world = DataContral::CurrentWorld();
    // Without a world the panel still opens, showing the entries of hand 0.
    const int hand = world ? world->MaxHandIndex() : 0;
    const auto& power = DataContral::Config.PowerList;
    if (auto* text = FindChildComponent<engine::ui::Text>("Root/PowerValue"))
        text->SetText(hand >= 0 && size_t(hand) < power.size() ? std::to_string(power[size_t(hand)]) : "0");
    if (auto* text = FindChildComponent<engine::ui::Text>("Root/Info")) {
        std::string info = engine::Localization::Global().Get("HandPanel/Info");
        const std::string level = std::to_string(hand * 100);
        // Puts the level in place of each '*' in the localized text: hand 2 gives "200". The
        // search resumes behind the inserted digits, and a text without '*' stays as it is.
        for (size_t at = info.find('*'); at != std::string::npos; at = info.find('*', at + level.size()))
            info.replace(at, 1, level);
        text->SetText(info);
    }
    newpanels::SetIcon(FindChildComponent<engine::ui::Image>("Root/Icon"), DataContral::Config.HandIcons, hand);
    m_NoBtn = FindChildComponent<engine::ui::Button>("Root/No");
    if (m_NoBtn) m_NoBtn->onClick.AddListener(this, &NewHandPanel::NoBtnCB);
}

void NewHandPanel::Close() {
    if (m_NoBtn) m_NoBtn->onClick.RemoveListener(this, &NewHandPanel::NoBtnCB);
}

void NewHandPanel::CloseBtnCB() {
    if (UIRoot::Inst) UIRoot::Inst->Close<NewHandPanel>();
    newpanels::OpenFirstFinishPanel();
}

}  // namespace game
