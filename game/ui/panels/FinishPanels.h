// The two panels that close a run level.
//
// FristFinishPanel counts the level as played (the saved level goes up by one and every
// record is saved as it opens) and offers the Income and Range upgrades; "Next" leads on
// to NextFinishPanel.
//
// NextFinishPanel adds to the skin progress (opening NewSkinPanel when it is full), then
// pays the level money: plain through "No", or the amount under the swinging pointer of
// the multiplier dial through a rewarded video ("double"). Either way the next level is
// loaded through the transit scene "LoadScene".
//
// Templates "UI/FristFinishPanel": "Root" with "Next" (Button), "Profit" and "Range"
// (BaseItemCom cards). "UI/NextFinishPanel": "Root" with "Progress" (Image: "Icon",
// "ProgressIcon" (filled Image), "ProgressValue" (Text)) and "Other" ("Title",
// "ADButton" with "Text", "No", "Multiple" (Image) with "Point" and "NumListTra" holding
// the five multiplier labels "0" to "4").
#pragma once
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "game/ui/root/BasePanel.h"

namespace game {

class BaseItemCom;

class FristFinishPanel : public BasePanel {
public:
    static constexpr const char* ClassName = "FristFinishPanel";

    engine::Transform* RootTra = nullptr;  // "Root"
    engine::ui::Button* NextBtn = nullptr; // "Root/Next"
    BaseItemCom* Profit = nullptr;         // "Root/Profit"
    BaseItemCom* Range = nullptr;          // "Root/Range"

    void Awake() override;
    void Init() override;
    void Close() override;
    void CloseBtnCB() override;
    // The title, the line under it and the header's colour for a won or a lost run.
    void ShowResult(bool won);
    void NextBtnCB();
};

class NextFinishPanel : public BasePanel {
public:
    static constexpr const char* ClassName = "NextFinishPanel";
    static constexpr const char* ADEventName = "double";
    static constexpr float NextSeconds = 1.5f;    // from the payout to leaving the level
    // The pointer swings this far each side: inside the outer (x1.5) zone, which ends at 23,
    // so it never leaves the bar and always points at a multiplier.
    static constexpr float SwingDegrees = 22.0f;
    static constexpr float SwingSeconds = 0.6f;   // one way

    engine::Transform* RootTra = nullptr;           // "Root"
    engine::ui::Image* ProgressImg = nullptr;       // "Root/Progress"
    engine::Transform* OtherTra = nullptr;          // "Root/Other"
    engine::ui::Text* TitleTxt = nullptr;           // "Root/Other/Title"
    engine::ui::Text* ProgressTxt = nullptr;        // "Root/Progress/ProgressValue"
    engine::ui::Image* IconImg = nullptr;           // "Root/Progress/Icon"
    engine::ui::Image* ProgressIconImg = nullptr;   // "Root/Progress/ProgressIcon"
    engine::ui::Button* ADButtonBtn = nullptr;      // "Root/Other/ADButton"
    engine::ui::Image* MultipleImg = nullptr;       // "Root/Other/Multiple"
    engine::ui::Button* NoBtn = nullptr;            // "Root/Other/No"
    engine::Transform* PointTra = nullptr;          // "Root/Other/Multiple/Point"
    engine::ui::Text* MultipleNum = nullptr;        // "Root/Other/ADButton/Text"
    engine::Transform* NumListTra = nullptr;        // "Root/Other/Multiple/NumListTra"
    float EulerAngles = 0.0f;
    bool IsFinish = false;
    float Money = 0.0f;
    float MultipleMoney = 0.0f;
    engine::Vec3 ProgressPos{0.0f};
    engine::Transform* ShowNumTra = nullptr;
    engine::Tween Swing;  // the pointer's swing, started by Init

    // The plain payout for an Income value and the saved (already advanced) level.
    static float PlainMoney(float income, int savedLevel);

    void Awake() override;
    void Init() override;
    // The dial, read after the frame's tweens have turned the pointer, so the label and the
    // amount shown are those of the zone the pointer is drawn in.
    void LateUpdate() override;
    void Close() override;
    void CloseBtnCB() override;

    void ShowProgress();
    void HideProgress();
    void ShowOther();
    void ShowNum(int index);
    void ADButtonBtnCB();
    void NoBtnCB();
    void Next();

private:
    void SetProgress(float value);
    void Pay(engine::ui::Button* from, float amount);
    engine::Tween m_Value;
    float m_Anim = 0.0f;  // the progress while it animates
    float m_ShownMoney = -1.0f;  // the amount last written to MultipleNum
    bool m_Paid = false;         // the level money has been paid (or is flying to the counter)
};

}  // namespace game
