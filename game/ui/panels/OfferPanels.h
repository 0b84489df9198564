// The reward-video offers queued before a run level (one per level from the second on,
// in the world model's rotation): a better DNA machine (UpChangePanel), a stronger DNA
// strand pickup (UpDoorPanel) and 100 more starting levels (AddYearPanel). Watching the
// video grants the offer; declining, or a video that fails, grants nothing. Each shows
// the main panel's start button again once it has closed.
//
// Templates: "UI/UpChangePanel": "Root" (Image) with "Name", "ADButton", "No", "Current"
// and "Next" (three rectangles each, each with a text first child) and "Icons" holding
// "Icon", "Icon (1)", "Image (1)", "Image (2)". "UI/UpDoorPanel": "Root" with "Name",
// "CurrentIcon", "NextIcon", "ADButton", "No", "CurrentValue", "NextValue".
// "UI/AddYearPanel": "Root" with "Name", "Info", "Icon", "ADButton", "No", "Info1" and
// "Info2" (each with "Current" and "Next").
#pragma once
#include "game/ui/root/BasePanel.h"

#include <array>
#include <cstdint>

namespace game {

// The shared part: the two buttons, closing, and the start button.
class OfferPanel : public BasePanel {
public:
    void Init() override;
    void Close() override;
    void NoBtnCB() { CloseBtnCB(); }
    virtual void ADButtonBtnCB() = 0;

protected:
    // Closes this panel's own class, then shows the start button again.
    void CloseAndShowStart(void (*close)());
    engine::ui::Button* m_ADButton = nullptr;
    engine::ui::Button* m_NoBtn = nullptr;

private:
    void OnAD() { ADButtonBtnCB(); }
};

class UpChangePanel : public OfferPanel {
public:
    static constexpr const char* ClassName = "UpChangePanel";
    static constexpr const char* ADEventName = "offerinstallation";
    void Init() override;
    void CloseBtnCB() override;
    void ADButtonBtnCB() override;
};

class UpDoorPanel : public OfferPanel {
public:
    static constexpr const char* ClassName = "UpDoorPanel";
    static constexpr const char* ADEventName = "offergenetree";
    const std::array<int32_t, 4> DNANum{6, 9, 12, 16};
    void Init() override;
    void CloseBtnCB() override;
    void ADButtonBtnCB() override;
};

class AddYearPanel : public OfferPanel {
public:
    static constexpr const char* ClassName = "AddYearPanel";
    static constexpr const char* ADEventName = "offerlevel100";
    static constexpr int Years = 100;
    void Init() override;
    void CloseBtnCB() override;
    void ADButtonBtnCB() override;
};

}  // namespace game
