// The next limb model, offered for a rewarded video ("skin") when the skin progress of the
// level-end panel is full. Watching unlocks it (UnlockProgress back to 0, UnlockSkinIndex
// one further); declining keeps the progress full, so the offer comes back at the end of
// the next level. Either way the level-end flow then carries on: the open NextFinishPanel
// hides its progress (declined) or shows its payout part (watched).
//
// Template "UI/NewSkinPanel": "Root" (Image) with "Name", "Icon" (Image), "ADButton",
// "No", and "Info1" (level), "Info2" (speed), "Info3" (range), each with the texts
// "Current" and "Next".
#pragma once
#include "game/ui/root/BasePanel.h"

#include <functional>

namespace game {

class NewSkinPanel : public BasePanel {
public:
    static constexpr const char* ClassName = "NewSkinPanel";
    static constexpr const char* ADEventName = "skin";

    bool NeedHideProgress = false;

    void Init() override;
    void Init(bool needHideProgress);
    void Close() override;
    void CloseBtnCB() override;
    void RefreshUI();
    void ADButtonBtnCB();
    void NoBtnCB() { CloseBtnCB(); }

private:
    engine::ui::Button* m_ADButton = nullptr;
    engine::ui::Button* m_NoBtn = nullptr;
};

}  // namespace game
