/*
 * Runs three offers that share one flow: show the present and the improved values, then play a
 * rewarded video for the upgrade or let the player decline. The base class wires the buttons, and
 * its ad button reaches the concrete panel through the virtual ADButtonBtnCB, which passes its own
 * grant to Offer. Declining and a finished video both arrive at CloseBtnCB, which closes the panel
 * by its concrete type and brings the main panel's start button back. The upgrades are written to
 * the current world model, which each grant looks up when it runs.
 */
#include "game/ui/panels/OfferPanels.h"

#include "engine/assets/Resources.h"
#include "engine/assets/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/SDKManager.h"
#include "game/foundation/DataContral.h"
#include "game/run/GameContral.h"
#include "game/run/MainPlayer.h"
#include "game/ui/panels/MainPanel.h"
#include "game/ui/root/UIRoot.h"

#include <string>
#include <vector>

namespace game {

namespace {

void SetText(engine::Transform* t, const std::string& text) {
    if (auto* c = t ? t->GetGameObject().GetComponent<engine::ui::Text>() : nullptr) c->SetText(text);
}

void SetIcon(engine::Transform* t, const std::vector<std::string>& icons, int index) {
    auto* image = t ? t->GetGameObject().GetComponent<engine::ui::Image>() : nullptr;
    // An index off the list is expected here: the panels ask for the entry after the current one,
    // which does not exist at the last stage. The template's icon then stays.
    if (image == nullptr || index < 0 || size_t(index) >= icons.size()) return;
    engine::ContentErrors errors;  // no sprite: the template's icon stays
    if (engine::SpritePtr sprite = UIRoot::Templates().Load<engine::Sprite>(icons[size_t(index)], errors)) {
        image->SetSprite(sprite);
        image->color = engine::Color::White();  // the icon carries its own colours
    }
}

void ShowStart() {
    MainPanel* main = UIRoot::Inst ? UIRoot::Inst->Get<MainPanel>() : nullptr;
    if (main && main->StartBtn) main->StartBtn->GetGameObject().SetActive(true);
}

template <typename T>
void CloseOffer() {
    if (UIRoot::Inst) UIRoot::Inst->Close<T>();
}

// The rewarded video of an offer; grant runs only when the reward is earned, the panel
// closes either way.
template <typename T, typename Grant>
void Offer(T* panel, engine::ui::Button* button, Grant grant) {
    // The video can outlast the panel, so only a weak reference is kept; the grant still runs when
    // the panel is gone, and just the closing is skipped.
    engine::WeakRef<engine::Component> self(panel);
    MainPanel::ShowRewardAD(button, T::ADEventName, [self, grant](bool t) {
        if (t) grant();
        // Closing goes through the virtual CloseBtnCB, so the start button comes back after a
        // failed video too.
        if (auto* p = static_cast<T*>(self.Get())) p->CloseBtnCB();
    });
}

}  // namespace

void OfferPanel::Init() {
    BasePanel::Init();
    m_ADButton = FindChildComponent<engine::ui::Button>("Root/ADButton");
    m_NoBtn = FindChildComponent<engine::ui::Button>("Root/No");
    if (m_ADButton) m_ADButton->onClick.AddListener(this, &OfferPanel::OnAD);
    if (m_NoBtn) m_NoBtn->onClick.AddListener(this, &OfferPanel::NoBtnCB);
}

void OfferPanel::Close() {
    if (m_ADButton) m_ADButton->onClick.RemoveListener(this, &OfferPanel::OnAD);
    if (m_NoBtn) m_NoBtn->onClick.RemoveListener(this, &OfferPanel::NoBtnCB);
}

// The caller passes the close function because UIRoot closes panels by concrete type, which this
// base class does not know. No member is touched after close() has run.
void OfferPanel::CloseAndShowStart(void (*close)()) {
    close();
    ShowStart();
}

// ---- UpChangePanel ----

void UpChangePanel::Init() {
    // The buttons are wired before the early return below, so a panel without a world or a root
    // can still be declined and closed.
    OfferPanel::Init();
    WorldModel* world = DataContral::CurrentWorld();
    engine::Transform* root = FindChild("Root");
    if (world == nullptr || root == nullptr) return;
    const int i = world->DNAMachineIndex();
    const auto& stages = DataContral::Config.MachineData;
    auto fill = [&](const char* row, int index) {
        engine::Transform* t = root->Find(row);
        // A row without a stage keeps the template's texts. With four stages and i = 3, "Current"
        // is filled from stage 3 while "Next" asks for stage 4 and is left alone.
        if (t == nullptr || index < 0 || size_t(index) >= stages.size()) return;
        // At most three values are read per stage, and fewer when the row has fewer cells; a cell
        // without a text child is skipped.
        for (int k = 0; k < 3 && k < t->ChildCount(); ++k) {
            engine::Transform* cell = t->GetChild(k);
            if (cell->ChildCount() > 0) SetText(cell->GetChild(0), std::to_string(stages[size_t(index)][size_t(k)]));
        }
    };
    fill("Current", i);
    fill("Next", i + 1);
    SetIcon(root->Find("Icons/Icon"), DataContral::Config.DNAMachineIcons, i);
    SetIcon(root->Find("Icons/Icon (1)"), DataContral::Config.DNAMachineIcons, i + 1);
}

void UpChangePanel::ADButtonBtnCB() {
    Offer(this, m_ADButton, [] {
        if (WorldModel* world = DataContral::CurrentWorld()) world->DNAMachineIndex(world->DNAMachineIndex() + 1);
    });
}

void UpChangePanel::CloseBtnCB() { CloseAndShowStart(&CloseOffer<UpChangePanel>); }

// ---- UpDoorPanel ----

void UpDoorPanel::Init() {
    OfferPanel::Init();
    WorldModel* world = DataContral::CurrentWorld();
    engine::Transform* root = FindChild("Root");
    if (world == nullptr || root == nullptr) return;
    const int i = world->DNAItemIndex();
    // Gives blank text outside the table, which clears the label instead of leaving the
    // template's. Index 1 yields "x9" and "x12"; index 3 yields "x16" and a blank next value.
    auto num = [&](int k) { return k >= 0 && size_t(k) < DNANum.size() ? "x" + std::to_string(DNANum[size_t(k)]) : std::string(); };
    SetText(root->Find("CurrentValue"), num(i));
    SetText(root->Find("NextValue"), num(i + 1));
    SetIcon(root->Find("CurrentIcon"), DataContral::Config.DNAItemIcons, i);
    SetIcon(root->Find("NextIcon"), DataContral::Config.DNAItemIcons, i + 1);
}

void UpDoorPanel::ADButtonBtnCB() {
    Offer(this, m_ADButton, [] {
        if (WorldModel* world = DataContral::CurrentWorld()) world->DNAItemIndex(world->DNAItemIndex() + 1);
    });
}

void UpDoorPanel::CloseBtnCB() { CloseAndShowStart(&CloseOffer<UpDoorPanel>); }

// ---- AddYearPanel ----

void AddYearPanel::Init() {
    OfferPanel::Init();
    WorldModel* world = DataContral::CurrentWorld();
    engine::Transform* root = FindChild("Root");
    if (world == nullptr || root == nullptr) return;
    const int L = world->GetInitLevel();
    // Only the two power texts depend on the table; the level texts and the icon below are set
    // regardless.
    if (!DataContral::Config.PowerList.empty()) {  // without the table the template's numbers stay
        SetText(root->Find("Info1/Current"), std::to_string(world->GetPower(L)));
        SetText(root->Find("Info1/Next"), std::to_string(world->GetPower(L + Years)));
    }
    SetText(root->Find("Info2/Current"), std::to_string(L));
    SetText(root->Find("Info2/Next"), std::to_string(L + Years));
    // The icon previews the hand at the offered level, not the present one: with L = 1 it is the
    // hand for level 101.
    SetIcon(root->Find("Icon"), DataContral::Config.HandIcons, world->GetHandIndex(L + Years));
}

void AddYearPanel::ADButtonBtnCB() {
    Offer(this, m_ADButton, [] {
        WorldModel* world = DataContral::CurrentWorld();
        if (world == nullptr) return;
        world->LevelAddition(world->LevelAddition() + Years);
        // The addition is stored first, so the player's refresh runs with the new value in the
        // model. Without a run-level player the upgrade is still kept there.
        if (MainPlayer* player = GameContral::RunLevelPlayer()) player->RefreshValue(true);
        if (SDKManager* sdk = SDKManager::Inst())
            sdk->SendEvent("ADTip", {{"Name", ADEventName}, {"Num", int64_t(world->LevelAddition() / Years)}});
    });
}

void AddYearPanel::CloseBtnCB() { CloseAndShowStart(&CloseOffer<AddYearPanel>); }

}  // namespace game
