/*
 * Lets the player choose, unlock and earn money for skins, with one set of methods serving both
 * tabs. CurrentSkinType decides which list, state array and unlock call is used, so SelectSkinType
 * must run before SelectItem or UnlockItem. A choice is written to the world model, then put on
 * the run-level body, then marked on the cards. The unlock price is checked when the panel opens
 * and again at each money change event, which the panel listens to while open.
 */
#include "game/ui/panels/SkinPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/foundation/Const.h"
#include "game/foundation/DataContral.h"
#include "game/run/GameContral.h"
#include "game/run/MainPlayer.h"
#include "game/run/RunVenom.h"
#include "game/ui/panels/MainPanel.h"
#include "game/ui/root/UIRoot.h"

#include <fmt/format.h>

namespace game {

namespace {

MainPanel* OpenMainPanel() { return UIRoot::Inst ? UIRoot::Inst->Get<MainPanel>() : nullptr; }

void SetActive(engine::Component* c, bool on) {
    if (c) c->GetGameObject().SetActive(on);
}

// The run-level venom body wears what the world says: the colour and the hat.
void ApplySkinToBody() {
    // Does nothing when no run-level player or venom body exists; the choice is still kept in the
    // world model.
    MainPlayer* player = GameContral::RunLevelPlayer();
    if (player == nullptr) return;
    if (RunVenom* venom = player->Venom.Get()) venom->SelectSkin();
}

}  // namespace

void SkinPanel::Awake() {
    RootTra = FindChildComponent<engine::ui::RectTransform>("Root");
    CloseBtn = FindChildComponent<engine::ui::Button>("Root/Close");
    NameTxt = FindChildComponent<engine::ui::Text>("Root/Name");
    ColorListTra = FindChildComponent<engine::ui::RectTransform>("Root/ColorList");
    HatListTra = FindChildComponent<engine::ui::RectTransform>("Root/HatList");
    OpenBtn = FindChildComponent<engine::ui::Button>("Root/Open");
    MoneyTxt = FindChildComponent<engine::ui::Text>("Root/Open/Money");
    ColorBtn = FindChildComponent<engine::ui::Button>("Root/Color");
    HatBtn = FindChildComponent<engine::ui::Button>("Root/Hat");
    ADButton = FindChildComponent<engine::ui::Button>("Root/ADButton");
}

// Covers a panel destroyed without Close. The flag makes the removal happen once, whichever of the
// two runs first.
void SkinPanel::OnDestroy() {
    if (m_Listening) EvtDispatcher::RemoveListener(Events::OnMoneyChange, EvtHandler::Of<&SkinPanel::OnMoneyChange>(this));
    m_Listening = false;
}

// The output is emptied first, so a missing list leaves no cards from the tab shown before.
void SkinPanel::CollectItems(engine::Transform* list, std::vector<SkinItemCom*>& out) const {
    out.clear();
    if (list) list->GetGameObject().GetComponentsInChildren(out, true);
}

void SkinPanel::Init() {
    BasePanel::Init();
    if (MainPanel* main = OpenMainPanel()) main->ShowTop();

    std::vector<SkinItemCom*> all;
    // Collected from the root rather than from one list, so the cards of both tabs are initialised
    // before any of them is given a state.
    CollectItems(RootTra ? &RootTra->GetTransform() : nullptr, all);
    for (SkinItemCom* item : all) item->Init();

    WorldModel* world = DataContral::CurrentWorld();
    // Both tabs are selected in turn because SelectItem marks only the cards of the current tab.
    // Colour comes last, so the panel opens on it, and its selection also refreshes the body,
    // which the initial hat selection leaves out.
    SelectSkinType(SkinType::Hat);
    SelectItem(world ? world->HatIndex() : 0, true);
    SelectSkinType(SkinType::Color);
    SelectItem(world ? world->ColorIndex() : 0, true);

    if (!m_Listening) EvtDispatcher::AddListener(Events::OnMoneyChange, EvtHandler::Of<&SkinPanel::OnMoneyChange>(this));
    m_Listening = true;

    if (ColorBtn) ColorBtn->onClick.AddListener(this, &SkinPanel::ColorBtnCB);
    if (HatBtn) HatBtn->onClick.AddListener(this, &SkinPanel::HatBtnCB);
    if (OpenBtn) OpenBtn->onClick.AddListener(this, &SkinPanel::OpenBtnCB);
    if (CloseBtn) CloseBtn->onClick.AddListener(this, &SkinPanel::CloseBtnCB);
    if (ADButton) ADButton->onClick.AddListener(this, &SkinPanel::ADButtonCB);

    ChackMoney();
    if (MoneyTxt) MoneyTxt->SetText(fmt::format("{}", int(Const::UnlockSkinMoney)));
    if (ADButton)
        if (engine::Transform* t = ADButton->GetTransform().Find("Text"))
            if (auto* text = t->GetGameObject().GetComponent<engine::ui::Text>())
                text->SetText(fmt::format("+{}", int(Const::ADRewardMoney)));
}

void SkinPanel::Close() {
    if (OpenBtn) OpenBtn->onClick.RemoveListener(this, &SkinPanel::OpenBtnCB);
    if (CloseBtn) CloseBtn->onClick.RemoveListener(this, &SkinPanel::CloseBtnCB);
    if (ADButton) ADButton->onClick.RemoveListener(this, &SkinPanel::ADButtonCB);
    // Clears every listener on the two tab buttons, not only the ones added in Init.
    if (ColorBtn) ColorBtn->onClick.RemoveAllListeners();
    if (HatBtn) HatBtn->onClick.RemoveAllListeners();
    // Pairs with ShowTop in Init; both are skipped when the main panel isn't open.
    if (MainPanel* main = OpenMainPanel()) main->HideTop();
    if (m_Listening) EvtDispatcher::RemoveListener(Events::OnMoneyChange, EvtHandler::Of<&SkinPanel::OnMoneyChange>(this));
    m_Listening = false;
}

void SkinPanel::CloseBtnCB() {
    if (UIRoot::Inst) UIRoot::Inst->Close<SkinPanel>();
}

void SkinPanel::ChackMoney() {
    WorldModel* world = DataContral::CurrentWorld();
    // Having exactly the price is enough. Without a world the button is disabled.
    if (OpenBtn) OpenBtn->SetInteractable(world && Const::UnlockSkinMoney <= world->Money());
}

void SkinPanel::RefreshOpenBtn() {
    WorldModel* world = DataContral::CurrentWorld();
    if (world == nullptr) return;
    // Each tab has its own completeness test, so this must run after a tab change and after an
    // unlock.
    const bool complete = CurrentSkinType == SkinType::Hat ? world->IsAllHatUnlock() : world->IsAllSkinUnlock();
    SetActive(OpenBtn, !complete);
}

void SkinPanel::SelectSkinType(SkinType skinType) {
    CurrentSkinType = skinType;
    const bool color = skinType == SkinType::Color;
    engine::ui::RectTransform* shown = color ? ColorListTra : HatListTra;
    ListTra = shown ? &shown->GetTransform() : nullptr;
    // The shown tab's button is disabled and the other enabled, so a tap always leads to the other
    // tab.
    if (ColorBtn) ColorBtn->SetInteractable(!color);
    if (HatBtn) HatBtn->SetInteractable(color);
    SetActive(ColorListTra, color);
    SetActive(HatListTra, !color);
    // SelectItem and the unlock work on this list, so it has to be refilled whenever ListTra
    // changes. The cards' marks aren't touched here; each list keeps those from its last
    // selection.
    CollectItems(ListTra, SkinItems);
    RefreshOpenBtn();
}

void SkinPanel::SelectItem(int index, bool isInit) {
    WorldModel* world = DataContral::CurrentWorld();
    if (world == nullptr) return;
    if (CurrentSkinType == SkinType::Hat) {
        // An index outside the state list changes neither the model, the body nor the cards.
        if (index < 0 || size_t(index) >= world->Info->HatStates.size()) return;
        // On opening, the index comes from the model itself, so nothing is written back; the
        // repeat test is skipped too, as it would always stop the cards from being marked.
        if (!isInit) {
            if (index == world->Info->CurrentHatIndex) return;
            world->SelectHat(index);
            ApplySkinToBody();
        }
    } else {
        if (index < 0 || size_t(index) >= world->Info->SkinStates.size()) return;
        if (!isInit) {
            if (index == world->Info->CurrentColorIndex) return;
            world->Info->CurrentColorIndex = index;
        }
        // Also runs on opening, so the body wears the saved skin even if no choice is made.
        ApplySkinToBody();
    }
    // Every card gets a state, not just the chosen one, so the card marked before loses its mark.
    // The card's place in SkinItems must match its index in the model's state list.
    for (size_t i = 0; i < SkinItems.size(); ++i) SkinItems[i]->ChangeState(int(i) == index);
}

void SkinPanel::UnlockItem(SkinType, int unlockIndex) {
    WorldModel* world = DataContral::CurrentWorld();
    if (world == nullptr) return;
    const auto& states = CurrentSkinType == SkinType::Hat ? world->Info->HatStates : world->Info->SkinStates;
    // Checked before the unlock calls, so a bad index is logged and leaves the model unchanged.
    if (unlockIndex < 0 || size_t(unlockIndex) >= states.size()) {
        engine::Log::Error("SkinPanel: no item {} to unlock", unlockIndex);
        return;
    }
    if (CurrentSkinType == SkinType::Hat) {
        world->UnlockHat(unlockIndex);
    } else {
        // UnlockSkin already makes it the worn colour; clear that so the selection below
        // applies it (the body and the cards) rather than seeing a repeated choice.
        world->UnlockSkin(unlockIndex);
        world->Info->CurrentColorIndex = -1;
    }
    // Passing false makes this a real choice that reaches the model and the body. The button is
    // refreshed afterwards, because this may have been the tab's last locked card.
    SelectItem(unlockIndex, false);
    RefreshOpenBtn();
}

void SkinPanel::OpenBtnCB() {
    WorldModel* world = DataContral::CurrentWorld();
    if (world == nullptr) return;
    if (world->Money() < Const::UnlockSkinMoney) return;  // the button is disabled then
    const bool hat = CurrentSkinType == SkinType::Hat;
    // Has to come before the random pick, which needs at least one locked card to choose from.
    if (hat ? world->IsAllHatUnlock() : world->IsAllSkinUnlock()) return;
    UnlockItem(CurrentSkinType, hat ? world->GetRandomLockHatIndex() : world->GetRandomLockSkinIndex());
    // The price is passed as a negative change, after the card has been unlocked.
    MainPanel::ChangeMoney(-Const::UnlockSkinMoney);
}

void SkinPanel::ADButtonCB() {
    engine::Vec3 from(0.0f);
    if (ADButton)
        if (auto* rect = ADButton->GetGameObject().GetComponent<engine::ui::RectTransform>()) {
            const engine::Vec2 p = rect->CanvasPosition();
            from = engine::Vec3(p.x, p.y, 0.0f);
        }
    // The callback captures only the start position, not the panel, so the reward is still paid if
    // this screen has closed before the video ends. A failed video changes nothing.
    MainPanel::ShowRewardAD(ADButton, ADEventName, [from](bool t) {
        if (!t) return;
        if (MainPanel* main = OpenMainPanel())
            main->ShowMoney(from, Const::ADRewardMoney, false);
        else
            MainPanel::ChangeMoney(Const::ADRewardMoney);
    });
}

}  // namespace game
