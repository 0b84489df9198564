/*
 * Shows the player's saved switches and graphics quality and writes changes back to the player
 * record as buttons are tapped. Awake finds the controls, Init connects them and draws the current
 * state without animation, and Close disconnects what Init connected. Each tap handler changes the
 * record first and then draws from it, so the picture follows the stored value. Every control is
 * optional: one that the template lacks is skipped.
 */
#include "game/ui/panels/SettingPanel.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/foundation/GameVersion.h"
#include "game/ads/MediationADHandler.h"
#include "engine/assets/Localization.h"
#include "game/foundation/DataContral.h"
#include "game/fx/GraphicsQuality.h"
#include "game/foundation/SaveRecords.h"
#include "game/ui/panels/AdDebugPanel.h"
#include "game/ui/root/UIRoot.h"

#include <string>

namespace game {

namespace {

const engine::Color SwitchOn{34.0f / 255.0f, 212.0f / 255.0f, 95.0f / 255.0f, 1.0f};
const engine::Color SwitchOff{144.0f / 255.0f, 148.0f / 255.0f, 160.0f / 255.0f, 1.0f};

// Gives null both when the child doesn't exist and when it has no image; ColorTo and AlphaTo
// accept null, so callers needn't check.
engine::ui::Image* ImageOfChild(engine::Transform& parent, int index) {
    if (index >= parent.ChildCount()) return nullptr;
    return parent.Children()[size_t(index)]->GetGameObject().GetComponent<engine::ui::Image>();
}

void ColorTo(engine::ui::Image* image, const engine::Color& to, float seconds) {
    if (image == nullptr) return;
    // A running fade is stopped before either path; otherwise it would keep writing its own colour
    // over the new one on the next frames.
    engine::Tweens::Kill(image);
    if (seconds <= 0.0f) {
        image->color = to;
        return;
    }
    // The target lets the Kill above find this tween on the next call. The link ties it to the
    // image, which both lambdas hold as a bare pointer.
    engine::Tweens::To<engine::Color>([image] { return image->color; }, [image](engine::Color c) { image->color = c; }, to,
                                      seconds)
        .SetTarget(image)
        .SetLink(*image);
}

// Fades only the alpha by aiming for the image's present colour with a new alpha. It goes through
// ColorTo, so it replaces any colour tween already running on that image.
void AlphaTo(engine::ui::Image* image, float to, float seconds) {
    if (image == nullptr) return;
    engine::Color c = image->color;
    c.a = to;
    ColorTo(image, c, seconds);
}

}  // namespace

void SettingPanel::Awake() {
    CloseBtn = FindChildComponent<engine::ui::Button>("Root/Close");
    PrivacyBtn = FindChildComponent<engine::ui::Button>("Root/Privacy");
    TermsBtn = FindChildComponent<engine::ui::Button>("Root/Terms");
    Debug = FindChildComponent<engine::ui::Button>("Root/Debug");
    MusicBtn = FindChildComponent<engine::ui::Button>("Root/MusicBtn");
    VibrationtBtn = FindChildComponent<engine::ui::Button>("Root/VibrationtBtn");
    LVTxt = FindChildComponent<engine::ui::Text>("Root/LV");
    QualityBtn = FindChildComponent<engine::ui::Button>("Root/QualityBtn");
    QualityTxt = FindChildComponent<engine::ui::Text>("Root/QualityBtn/Text");
}

void SettingPanel::Init() {
    BasePanel::Init();
    if (CloseBtn) CloseBtn->onClick.AddListener(this, &SettingPanel::CloseBtnCB);
    if (PrivacyBtn) PrivacyBtn->onClick.AddListener(this, &SettingPanel::PrivacyBtnCB);
    if (TermsBtn) TermsBtn->onClick.AddListener(this, &SettingPanel::TermsBtnCB);
    if (Debug) Debug->onClick.AddListener(this, &SettingPanel::DebugCB);
    if (MusicBtn) MusicBtn->onClick.AddListener(this, &SettingPanel::MusicBtnCB);
    if (VibrationtBtn) VibrationtBtn->onClick.AddListener(this, &SettingPanel::VibrationtBtnCB);
    if (QualityBtn) QualityBtn->onClick.AddListener(this, &SettingPanel::QualityBtnCB);
    ShowQuality();
    if (LVTxt) LVTxt->SetText(std::string("V ") + GameVersion());
    // Without a player record both switches are drawn as on, though tapping them then does
    // nothing. The zero duration makes the panel open in its final state instead of sliding into
    // it.
    const PlayerInfo* player = DataContral::playerData.get();
    bool music = player ? player->HasMusic : true;
    bool vibration = player ? player->HasVibrations : true;
    if (MusicBtn) SetButtonOnOff(music, &MusicBtn->GetGameObject().GetTransform(), 0.0f);
    if (VibrationtBtn) SetButtonOnOff(vibration, &VibrationtBtn->GetGameObject().GetTransform(), 0.0f);
}

// Three things change together over the same time: the track's colour, the knob's position and the
// two knob images, which cross-fade. A button without children still gets its track colour.
void SettingPanel::SetButtonOnOff(bool isOn, engine::Transform* _btn, float _time) {
    if (_btn == nullptr) return;
    ColorTo(_btn->GetGameObject().GetComponent<engine::ui::Image>(), isOn ? SwitchOn : SwitchOff, _time);
    if (_btn->ChildCount() == 0) return;
    engine::Transform& knob = *_btn->Children()[0];
    // On puts the knob at 30 and off at -30 in local x; y and z keep their values from the
    // template.
    float x = isOn ? KnobX : -KnobX;
    // Needed for quick double taps: the earlier slide would otherwise go on pulling the knob
    // towards the opposite side.
    engine::Tweens::Kill(&knob);
    if (_time <= 0.0f) {
        engine::Vec3 p = knob.LocalPosition();
        knob.SetLocalPosition(engine::Vec3(x, p.y, p.z));
    } else {
        engine::Tweens::LocalMoveX(knob, x, _time);
    }
    // Child 0 and child 1 get opposite alphas, so exactly one of them is visible once the fade
    // ends: switched on, child 0 goes to 0 and child 1 to 1.
    AlphaTo(ImageOfChild(knob, 0), isOn ? 0.0f : 1.0f, _time);
    AlphaTo(ImageOfChild(knob, 1), isOn ? 1.0f : 0.0f, _time);
}

void SettingPanel::MusicBtnCB() {
    PlayerInfo* player = DataContral::playerData.get();
    // The setting is left alone when the button is missing, so it can't flip without a visible
    // switch.
    if (player == nullptr || MusicBtn == nullptr) return;
    player->HasMusic = !player->HasMusic;
    SetButtonOnOff(player->HasMusic, &MusicBtn->GetGameObject().GetTransform(), SwitchSeconds);
}

void SettingPanel::VibrationtBtnCB() {
    PlayerInfo* player = DataContral::playerData.get();
    if (player == nullptr || VibrationtBtn == nullptr) return;
    player->HasVibrations = !player->HasVibrations;
    SetButtonOnOff(player->HasVibrations, &VibrationtBtn->GetGameObject().GetTransform(), SwitchSeconds);
}

void SettingPanel::QualityBtnCB() {
    PlayerInfo* player = DataContral::playerData.get();
    if (player == nullptr) return;
    // The record holds the quality as a name, so the step goes from name to enum value, to the
    // next value, and back to a name.
    player->Quality = engine::QualityName(GraphicsQuality::Next(GraphicsQuality::FromSaved(player->Quality)));
    ShowQuality();
}

void SettingPanel::ShowQuality() {
    if (QualityTxt == nullptr) return;
    const PlayerInfo* player = DataContral::playerData.get();
    // Indexed by the numeric value of RenderQuality, so the order here must match that enum, and a
    // new quality needs an entry of its own.
    static constexpr const char* Terms[] = {"Setting/QualityAuto", "Setting/QualityLow", "Setting/QualityHigh"};
    // A missing player record is shown as automatic quality.
    engine::RenderQuality q = GraphicsQuality::FromSaved(player ? player->Quality : "auto");
    QualityTxt->SetText(engine::Localization::Global().Get(Terms[int(q)]));
}

void SettingPanel::DebugCB() {
    // The count starts at 0, so ten taps raise it to 10 and the eleventh meets this test.
    // Resetting it here means another eleven taps are needed to open the debugger again. Neither
    // Init nor Close touches the count, and slow taps count as much as fast ones.
    if (time == DebugTaps - 1) {
        time = 0;
        // The current mediation handler's own debug view comes first; the game's debugger panel is
        // the fallback when there is no handler.
        if (MediationADHandler* handler = MediationADHandler::Current())
            handler->ShowDebug();
        else
            AdDebugPanel::OpenDebugger();
        return;
    }
    time += 1;
}

void SettingPanel::CloseBtnCB() {
    if (UIRoot::Inst) UIRoot::Inst->Close<SettingPanel>();
}

// Must mirror Init listener for listener: a button added there needs its removal here.
void SettingPanel::Close() {
    if (CloseBtn) CloseBtn->onClick.RemoveListener(this, &SettingPanel::CloseBtnCB);
    if (PrivacyBtn) PrivacyBtn->onClick.RemoveListener(this, &SettingPanel::PrivacyBtnCB);
    if (TermsBtn) TermsBtn->onClick.RemoveListener(this, &SettingPanel::TermsBtnCB);
    if (Debug) Debug->onClick.RemoveListener(this, &SettingPanel::DebugCB);
    if (MusicBtn) MusicBtn->onClick.RemoveListener(this, &SettingPanel::MusicBtnCB);
    if (VibrationtBtn) VibrationtBtn->onClick.RemoveListener(this, &SettingPanel::VibrationtBtnCB);
    if (QualityBtn) QualityBtn->onClick.RemoveListener(this, &SettingPanel::QualityBtnCB);
}

}  // namespace game
