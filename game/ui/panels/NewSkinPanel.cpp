/*
 * Shows the current and the next limb skin side by side and trades a rewarded video for the step
 * to the next one. Both buttons end in CloseBtnCB: declining goes there directly, while the
 * video's callback first grants the unlock if the reward was earned. Closing then hands control to
 * an open NextFinishPanel, steered by NeedHideProgress. The callback can run after the panel is
 * gone, so it holds the panel weakly and looks the world up again.
 */
#include "game/ui/panels/NewSkinPanel.h"

#include "engine/assets/Resources.h"
#include "engine/assets/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/SDKManager.h"
#include "game/foundation/DataContral.h"
#include "game/foundation/NumberFormat.h"
#include "game/ui/panels/FinishPanels.h"
#include "game/ui/panels/MainPanel.h"
#include "game/ui/root/UIRoot.h"

#include <string>

namespace game {

namespace {

void SetText(engine::Transform* root, std::string_view path, const std::string& text) {
    engine::Transform* t = root ? root->Find(path) : nullptr;
    if (auto* c = t ? t->GetGameObject().GetComponent<engine::ui::Text>() : nullptr) c->SetText(text);
}

}  // namespace

void NewSkinPanel::Init() {
    BasePanel::Init();
    m_ADButton = FindChildComponent<engine::ui::Button>("Root/ADButton");
    m_NoBtn = FindChildComponent<engine::ui::Button>("Root/No");
    if (m_ADButton) m_ADButton->onClick.AddListener(this, &NewSkinPanel::ADButtonBtnCB);
    if (m_NoBtn) m_NoBtn->onClick.AddListener(this, &NewSkinPanel::NoBtnCB);
    RefreshUI();
}

// Only stores the flag that CloseBtnCB reads later and redraws. The buttons are wired in the Init
// without parameters, so calling this one as well does not add their listeners twice.
void NewSkinPanel::Init(bool needHideProgress) {
    NeedHideProgress = needHideProgress;
    RefreshUI();
}

void NewSkinPanel::RefreshUI() {
    WorldModel* world = DataContral::CurrentWorld();
    engine::Transform* root = FindChild("Root");
    if (world == nullptr || root == nullptr) return;
    const SkinData& cur = world->CurrentSkinData();
    const SkinData& next = world->NextSkinData();
    // Both columns start from the same world value and differ only in the skin's bonus: a value of
    // 10 with bonuses 2 and 5 reads 12 under Current and 15 under Next.
    auto fill = [&](std::string_view info, float value, float curAdd, float nextAdd) {
        std::string base(info);
        SetText(root, base + "/Current", PlainNumber(value + curAdd));
        SetText(root, base + "/Next", PlainNumber(value + nextAdd));
    };
    fill("Info1", world->Level.Value(), float(cur.Level), float(next.Level));
    fill("Info2", world->Speed.Value(), float(cur.Speed), float(next.Speed));
    fill("Info3", world->Range.Value(), cur.Range, next.Range);

    const auto& icons = DataContral::Config.LimbIcons;
    const int index = world->SkinIndex();
    engine::Transform* icon = root->Find("Icon");
    auto* image = icon ? icon->GetGameObject().GetComponent<engine::ui::Image>() : nullptr;
    if (image && index >= 0 && size_t(index) < icons.size()) {
        engine::ContentErrors errors;  // no sprite: the template's icon stays
        if (engine::SpritePtr sprite = UIRoot::Templates().Load<engine::Sprite>(icons[size_t(index)], errors)) {
            image->SetSprite(sprite);
            image->color = engine::Color::White();  // the icon carries its own colours
        }
    }
}

void NewSkinPanel::ADButtonBtnCB() {
    engine::WeakRef<engine::Component> self(this);
    MainPanel::ShowRewardAD(m_ADButton, ADEventName, [self](bool t) {
        // The grant does not depend on the panel: an earned reward counts even if the panel has
        // gone by then.
        if (t)
            if (WorldModel* world = DataContral::CurrentWorld()) {
                world->Info->UnlockProgress = 0;
                world->Info->UnlockSkinIndex += 1;
                // Sent after the increment, so Num is the new index: a step from 1 to 2 reports 2.
                if (SDKManager* sdk = SDKManager::Inst())
                    sdk->SendEvent("ADTip", {{"Name", "skin"}, {"Num", int64_t(world->Info->UnlockSkinIndex)}});
            }
        if (auto* panel = static_cast<NewSkinPanel*>(self.Get())) panel->CloseBtnCB();
    });
}

void NewSkinPanel::CloseBtnCB() {
    // Copied before closing, so nothing below reads a member of a panel that is being torn down.
    // This flag alone picks the branch; whether the video was watched plays no part.
    const bool hide = NeedHideProgress;
    if (UIRoot::Inst) UIRoot::Inst->Close<NewSkinPanel>();
    // The finish panel underneath carries on: without its progress when asked, else with
    // its payout part.
    NextFinishPanel* next = UIRoot::Inst ? UIRoot::Inst->Get<NextFinishPanel>() : nullptr;
    if (next == nullptr) return;
    if (hide)
        next->HideProgress();
    else
        next->ShowOther();
}

void NewSkinPanel::Close() {
    // Object and method must match the pair given to AddListener in Init, or the listener stays
    // attached.
    if (m_ADButton) m_ADButton->onClick.RemoveListener(this, &NewSkinPanel::ADButtonBtnCB);
    if (m_NoBtn) m_NoBtn->onClick.RemoveListener(this, &NewSkinPanel::NoBtnCB);
}

}  // namespace game
