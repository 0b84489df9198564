/*
 * Draws a card from its bound model and turns presses into levels, either paid for or granted
 * after a rewarded video. Awake finds the widgets, then Bind stores the model and subscribes, so
 * Bind needs Awake to have run first. Money and advance events lead to RefreshUI, which redraws
 * and decides whether the video offer shows. Both kinds of press end in AddLV. ShowAD and
 * m_HideUntil carry the pause after a video between the ad callback, the waiting routine and
 * OnEnable.
 */
#include "game/ui/widgets/UpgradeItemCom.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ads/ADButton.h"
#include "game/foundation/BaseItemModel.h"
#include "game/ui/root/UIRoot.h"

#include <algorithm>

namespace game {

namespace {
// A missing child or component is logged and gives nullptr, so callers test each pointer and the
// rest of the card keeps working.
template <typename T>
T* ChildComponent(engine::GameObject& owner, std::string_view path) {
    engine::Transform* t = owner.GetTransform().Find(path);
    if (t == nullptr) {
        engine::Log::Error("{}: missing child '{}'", owner.Name(), path);
        return nullptr;
    }
    T* c = t->GetGameObject().template GetComponent<T>();
    if (c == nullptr) engine::Log::Error("{}: child '{}' lacks the component it needs", owner.Name(), path);
    return c;
}
}  // namespace

std::string UpgradeItemCom::EventName(int id) {
    switch (id) {
        case 1: return "level";
        case 2: return "rate";
        case 3: return "profit";
        case 4: return "strengths";
        case 5: return "capacity";
        case 6: return "diamond";
        case 7: return "range";
        default: return {};
    }
}

void UpgradeItemCom::Awake() {
    engine::GameObject& go = GetGameObject();
    ConsumeTxt = ChildComponent<engine::ui::Text>(go, "Consume");
    LvTxt = ChildComponent<engine::ui::Text>(go, "Lv");
    NameTxt = ChildComponent<engine::ui::Text>(go, "Name");
    ADButton = ChildComponent<engine::ui::Button>(go, "ADButton");
    Show = ChildComponent<engine::ui::Button>(go, "Show");
    Btn = go.GetComponent<engine::ui::Button>();
    if (Btn == nullptr) engine::Log::Error("{}: the upgrade card has no Button on its own object", go.Name());
    if (NameTxt) InitColor = NameTxt->color;
}

// A repeated call swaps the model and resets the offer flags, but m_Listening keeps it from adding
// the listeners again.
void UpgradeItemCom::Bind(ItemModel* model) {
    m_Model = model;
    ShowAD = true;
    IsWaitAD = false;
    if (!m_Listening) {
        // The cast picks the RefreshUI overload that takes EvtParams; the plain name would be
        // ambiguous between the two.
        EvtDispatcher::AddListener(MoneyEvent(), EvtHandler::Of<static_cast<void (UpgradeItemCom::*)(EvtParams)>(
                                                     &UpgradeItemCom::RefreshUI)>(this));
        EvtDispatcher::AddListener(Events::OnAdvanced, EvtHandler::Of<static_cast<void (UpgradeItemCom::*)(EvtParams)>(
                                                           &UpgradeItemCom::RefreshUI)>(this));
        if (Btn) Btn->onClick.AddListener(this, &UpgradeItemCom::AddLVPaid);
        if (ADButton) ADButton->onClick.AddListener(this, &UpgradeItemCom::ADButtonCB);
        m_Listening = true;
    }
    RefreshUI();
}

// Removal repeats the same event, method and object as Bind, so MoneyEvent must still return what
// it returned there. A card that was never bound has nothing to remove.
void UpgradeItemCom::OnDestroy() {
    if (!m_Listening) return;
    EvtDispatcher::RemoveListener(MoneyEvent(), EvtHandler::Of<static_cast<void (UpgradeItemCom::*)(EvtParams)>(
                                                    &UpgradeItemCom::RefreshUI)>(this));
    EvtDispatcher::RemoveListener(Events::OnAdvanced, EvtHandler::Of<static_cast<void (UpgradeItemCom::*)(EvtParams)>(
                                                          &UpgradeItemCom::RefreshUI)>(this));
    if (Btn) Btn->onClick.RemoveListener(this, &UpgradeItemCom::AddLVPaid);
    if (ADButton) ADButton->onClick.RemoveListener(this, &UpgradeItemCom::ADButtonCB);
    m_Listening = false;
}

void UpgradeItemCom::RefreshUI(EvtParams) {
    if (m_Model == nullptr) return;
    const bool isMax = m_Model->IsMax();
    const bool canUp = m_Model->CanUp();
    if (ConsumeTxt) ConsumeTxt->SetText(isMax ? std::string("MAX") : UIRoot::GetNumStr(m_Model->Consume(), 0));
    if (LvTxt) LvTxt->SetText(LevelText());
    RefreshExtra();
    const bool interactable = canUp && !isMax;
    if (Btn) Btn->SetInteractable(interactable);
    if (Show) Show->SetInteractable(interactable);

    // Withdrawing the offer also clears IsWaitAD, so a later refresh can start it again once the
    // player is short of money.
    if (!ShowAD || canUp || isMax || m_Model->CanAdvanced()) {
        if (ADButton) ADButton->GetGameObject().SetActive(false);
        StopOffer();
        return;
    }
    // IsWaitAD stops every further event from restarting the routine. An inactive card leaves it
    // false, so a refresh after it is switched on can still start the offer.
    if (GetGameObject().IsActiveInHierarchy() && !IsWaitAD) {
        StopRoutine(iShowAD);
        iShowAD = StartRoutine(IShowAD());
        IsWaitAD = true;
    }
}

void UpgradeItemCom::StopOffer() {
    IsWaitAD = false;
    StopRoutine(iShowAD);
}

engine::Routine UpgradeItemCom::IShowAD() {
    // One step, at once: the video offer takes the place of the buy button.
    if (ShowAD && m_Model && ADButton) ADButton->GetGameObject().SetActive(!m_Model->CanUp() && !m_Model->IsMax());
    co_return;
}

// Only the maximum level is checked here. For a paid level the card relies on RefreshUI, which
// makes Btn not interactable while CanUp is false.
void UpgradeItemCom::AddLV(bool ifConsume) {
    if (m_Model == nullptr || m_Model->LV() >= m_Model->MaxLv()) return;
    if (ifConsume) {
        // The price is read before the level rises, and Pay receives it as a negative change: a
        // price of 50 arrives as -50.
        Pay(-m_Model->Consume());
        engine::Transform& t = GetGameObject().GetTransform();
        // Ending a running punch and restoring scale 1 keeps quick presses from starting the next
        // punch at a shrunken size.
        engine::Tweens::Complete(&t);
        t.SetLocalScale(engine::Vec3(1.0f));
        engine::Tweens::PunchScale(t, engine::Vec3(-0.2f), PunchSeconds, 1, 0.0f).SetLink(*this);
    }
    m_Model->AddLV();
    RefreshUI();
    AfterAddLV();
}

void UpgradeItemCom::ADButtonCB() {
    if (m_Model == nullptr) return;
    // The card can be destroyed while the video plays, so the callback holds a weak reference and
    // does nothing if the card is gone or no reward was earned.
    engine::WeakRef<engine::Component> self(this);
    auto cb = [self](bool t) {
        auto* card = static_cast<UpgradeItemCom*>(self.Get());
        if (!t || card == nullptr) return;
        // ShowAD is cleared before AddLV, whose refresh then hides the offer, and the deadline is
        // set before StartHide reads it.
        card->ShowAD = false;
        card->m_HideUntil = card->GetWorld().GetTime().time + double(card->HideSeconds());
        card->StartHide();
        card->AddLV(false);
    };
    ShowRewardADFor(ADButton, EventName(m_Model->ID), cb);
}

void UpgradeItemCom::OnEnable() {
    // Routines end when the card is switched off; a pause still pending resumes its wait.
    if (!ShowAD && m_Model) StartHide();
}

// Waits only for what is left until the deadline. With a deadline of 130, a card switched on again
// at 120 waits 10 seconds, and one switched on at 140 gets 0 instead of a negative wait.
void UpgradeItemCom::StartHide() {
    StopRoutine(m_Hide);
    if (!GetGameObject().IsActiveInHierarchy()) return;  // OnEnable picks the wait up again
    const double left = m_HideUntil - GetWorld().GetTime().time;
    m_Hide = StartRoutine(IHideAD(float(std::max(0.0, left))));
}

engine::Routine UpgradeItemCom::IHideAD(float seconds) {
    ShowAD = false;
    co_await engine::WaitSeconds(seconds);
    ShowAD = true;
    // No event marks the end of the pause, so the card redraws itself here to bring the offer back
    // if the player still cannot pay.
    RefreshUI();
}

}  // namespace game
