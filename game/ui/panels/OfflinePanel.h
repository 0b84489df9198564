// The welcome-back payout for time spent away: the amount offered, a plain take ("Close")
// and a doubling video ("ADButton", event "offline"). The amount is
// min(time, 120) x 0.08 x the rate factor (ResourcesConfig's OfflineRateFactor, 0 as
// shipped, so the offer is 0 while the panel and its video still run); 0 below 5 s away.
//
// Template "UI/OfflinePanel": "Close" (Button, its "Text"), "ADButton", "Root/Effect",
// "Root/Money/Num".
#pragma once
#include "game/ui/root/BasePanel.h"

namespace game {

class OfflinePanel : public BasePanel {
public:
    static constexpr const char* ClassName = "OfflinePanel";
    static constexpr const char* ADEventName = "offline";
    static constexpr float MinSeconds = 5.0f;    // shorter absences offer nothing
    static constexpr float MaxSeconds = 120.0f;  // the time counted at most
    static constexpr float Rate = 0.08f;

    engine::ui::Button* CloseBtn = nullptr;  // "Close"
    engine::ui::Button* ADButton = nullptr;  // "ADButton"
    engine::Transform* Effect = nullptr;     // "Root/Effect"
    engine::ui::Text* Money = nullptr;       // "Root/Money/Num"
    engine::ui::Text* CloseTxt = nullptr;    // "Close/Text"
    double money = 0.0;

    // The offered amount for time seconds away with rate factor k.
    static double OfferFor(float time, float k);

    void Awake() override;
    void Init() override;
    void Close() override;
    void SetTime(float time);
    void CloseBtnCB() override;
    void ADButtonCB();

private:
    void Pay(double amount);
};

}  // namespace game
