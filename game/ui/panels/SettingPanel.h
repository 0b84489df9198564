// The settings panel: music and vibration switches over the saved player settings, the
// graphics quality button ("Root/QualityBtn": each tap steps auto, low, high in the player
// record, which the renderer follows from the next frame; its "Text" names the quality), the
// version text, privacy and terms buttons (no action) and the hidden ad debugger entry:
// the eleventh tap on "Root/Debug" opens the rewarded-video diagnostics.
//
// A switch is a button with an image (its track) whose first child is the knob; the
// knob's child 0 shows when off, child 1 when on.
#pragma once
#include "game/ui/root/BasePanel.h"

#include <functional>

namespace game {

class SettingPanel : public BasePanel {
public:
    static constexpr const char* ClassName = "SettingPanel";
    static constexpr int DebugTaps = 11;
    static constexpr float SwitchSeconds = 0.5f;
    static constexpr float KnobX = 30.0f;  // knob's local x: +on, -off

    engine::ui::Button* CloseBtn = nullptr;       // "Root/Close"
    engine::ui::Button* PrivacyBtn = nullptr;     // "Root/Privacy"
    engine::ui::Button* TermsBtn = nullptr;       // "Root/Terms"
    engine::ui::Button* Debug = nullptr;          // "Root/Debug"
    engine::ui::Button* MusicBtn = nullptr;       // "Root/MusicBtn"
    engine::ui::Button* VibrationtBtn = nullptr;  // "Root/VibrationtBtn"
    engine::ui::Text* LVTxt = nullptr;            // "Root/LV"
    engine::ui::Button* QualityBtn = nullptr;     // "Root/QualityBtn"
    engine::ui::Text* QualityTxt = nullptr;       // "Root/QualityBtn/Text"
    int32_t time = 0;                             // debug taps counted

    void Awake() override;
    void Init() override;
    void CloseBtnCB() override;
    void Close() override;

    // Animates a switch to on or off over _time seconds (0: at once).
    static void SetButtonOnOff(bool isOn, engine::Transform* _btn, float _time);

    void MusicBtnCB();
    void VibrationtBtnCB();
    void QualityBtnCB();
    void ShowQuality();
    void DebugCB();
    void PrivacyBtnCB() {}
    void TermsBtnCB() {}
};

}  // namespace game
