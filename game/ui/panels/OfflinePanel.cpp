/*
 * Turns the seconds a player was away into a money offer and pays it out, plain or doubled.
 * SetTime stores the amount in money and writes it to both labels; until it runs the stored amount
 * is zero, because Init only connects the buttons. Both buttons pay from that stored value through
 * Pay, and pay before closing the panel.
 */
#include "game/ui/panels/OfflinePanel.h"

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/foundation/DataContral.h"
#include "game/ui/panels/MainPanel.h"
#include "game/ui/root/UIRoot.h"

#include <algorithm>

namespace game {

double OfflinePanel::OfferFor(float time, float k) {
    if (time < MinSeconds) return 0.0;
    // Time is capped before scaling: with k at 1, 50 seconds give about 4, while 300 seconds count
    // as 120 and give about 9.6.
    return double(std::min(time, MaxSeconds)) * Rate * k;
}

void OfflinePanel::Awake() {
    CloseBtn = FindChildComponent<engine::ui::Button>("Close");
    ADButton = FindChildComponent<engine::ui::Button>("ADButton");
    Effect = FindChild("Root/Effect");
    Money = FindChildComponent<engine::ui::Text>("Root/Money/Num");
    CloseTxt = FindChildComponent<engine::ui::Text>("Close/Text");
}

void OfflinePanel::Init() {
    BasePanel::Init();
    if (CloseBtn) CloseBtn->onClick.AddListener(this, &OfflinePanel::CloseBtnCB);
    if (ADButton) ADButton->onClick.AddListener(this, &OfflinePanel::ADButtonCB);
}

void OfflinePanel::Close() {
    if (CloseBtn) CloseBtn->onClick.RemoveListener(this, &OfflinePanel::CloseBtnCB);
    if (ADButton) ADButton->onClick.RemoveListener(this, &OfflinePanel::ADButtonCB);
}

void OfflinePanel::SetTime(float time) {
    money = OfferFor(time, DataContral::Config.OfflineRateFactor);
    const std::string amount = UIRoot::GetNumStr(money, 0);
    if (Money) Money->SetText(amount);
    if (CloseTxt) CloseTxt->SetText("get only $" + amount);
}

// The close button's canvas position is the start point handed to the main panel, whichever button
// was pressed. Without an open main panel the amount goes straight to ChangeMoney.
void OfflinePanel::Pay(double amount) {
    engine::Vec3 from(0.0f);
    if (CloseBtn)
        if (auto* rect = CloseBtn->GetGameObject().GetComponent<engine::ui::RectTransform>()) {
            const engine::Vec2 p = rect->CanvasPosition();
            from = engine::Vec3(p.x, p.y, 0.0f);
        }
    if (MainPanel* main = UIRoot::Inst ? UIRoot::Inst->Get<MainPanel>() : nullptr)
        main->ShowMoney(from, amount, false);
    else
        MainPanel::ChangeMoney(float(amount));
}

void OfflinePanel::CloseBtnCB() {
    Pay(money);
    if (UIRoot::Inst) UIRoot::Inst->Close<OfflinePanel>();
}

void OfflinePanel::ADButtonCB() {
    // Copied so the callback needs nothing from this object, which may be gone when the video
    // ends.
    const double offered = money;
    MainPanel::ShowRewardAD(ADButton, ADEventName, [offered](bool t) {
        // The panel is looked up afresh; if it has closed meanwhile, nothing more is paid. A
        // failed video still pays the single amount: an offer of 4 gives 8 or 4.
        OfflinePanel* panel = UIRoot::Inst ? UIRoot::Inst->Get<OfflinePanel>() : nullptr;
        if (panel == nullptr) return;
        panel->Pay(t ? offered * 2.0 : offered);
        UIRoot::Inst->Close<OfflinePanel>();
    });
}

}  // namespace game
