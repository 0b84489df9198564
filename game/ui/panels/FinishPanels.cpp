/*
 * Runs the end of a level in two steps: the first panel advances and saves the level number and
 * shows two upgrade cards, the second animates the skin progress, pays the level money and leaves
 * the scene. NextFinishPanel::Init fixes the plain payout and chooses between the new-skin screen
 * and ShowProgress, which leads through HideProgress to ShowOther, where the buttons appear.
 * LateUpdate meanwhile turns the pointer's angle into the amount the video button offers. Both
 * buttons end in Pay, which lets one payout through and hands over to Next for the delayed scene
 * change.
 */
#include "game/ui/panels/FinishPanels.h"

#include "engine/assets/Resources.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/SDKManager.h"
#include "game/foundation/Const.h"
#include "game/foundation/DataContral.h"
#include "game/foundation/NumberFormat.h"
#include "game/foundation/ToolManager.h"
#include "game/run/GameContral.h"
#include "game/ui/labels/LocalizedText.h"
#include "game/ui/panels/LoadPanel.h"
#include "game/ui/panels/MainPanel.h"
#include "game/ui/panels/NewSkinPanel.h"
#include "game/ui/root/UIRoot.h"
#include "game/ui/widgets/BaseItemCom.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game {

namespace {

void SetActive(engine::Transform* t, bool active) {
    if (t) t->GetGameObject().SetActive(active);
}
void SetActive(engine::Component* c, bool active) {
    if (c) c->GetGameObject().SetActive(active);
}

// Null without a root. Callers test the result, so the level end also works when no main panel is
// there.
MainPanel* OpenMain() { return UIRoot::Inst ? UIRoot::Inst->Get<MainPanel>() : nullptr; }

// Gives the point in canvas space, which is what the coin burst expects as its start. A null
// component or one without a RectTransform gives the origin.
engine::Vec3 CanvasPos(engine::Component* c) {
    if (c)
        if (auto* rect = c->GetGameObject().GetComponent<engine::ui::RectTransform>()) {
            const engine::Vec2 p = rect->CanvasPosition();
            return engine::Vec3(p.x, p.y, 0.0f);
        }
    return engine::Vec3(0.0f);
}

}  // namespace

// ---- FristFinishPanel ----

void FristFinishPanel::Awake() {
    RootTra = FindChild("Root");
    NextBtn = FindChildComponent<engine::ui::Button>("Root/Next");
    Profit = FindChildComponent<BaseItemCom>("Root/Profit");
    Range = FindChildComponent<BaseItemCom>("Root/Range");
}

void FristFinishPanel::Init() {
    BasePanel::Init();
    if (NextBtn) NextBtn->onClick.AddListener(this, &FristFinishPanel::NextBtnCB);
    // Without a run controller the run counts as won, so the panel can be opened on its own.
    ShowResult(GameContral::Inst == nullptr || GameContral::Inst->LastRunWon);
    if (WorldModel* world = DataContral::CurrentWorld()) {
        if (Profit) Profit->Init(&world->Income);
        if (Range) Range->Init(&world->Range);
    }
    if (DataContral::playerData) {
        // The level advances here, before NextFinishPanel opens, so PlainMoney works with the
        // raised number: a saved level of 4 becomes 5 and brings a bonus of 100.
        DataContral::playerData->Level += 1;
        DataContral::SaveData();
        if (SDKManager* sdk = SDKManager::Inst())
            sdk->SendEvent("level", std::to_string(DataContral::playerData->Level), "", "");
    }
}

void FristFinishPanel::ShowResult(bool won) {
    // A lost run opens the same screen (the level still counts), but says that it was lost,
    // in red, and asks for a better try rather than announcing a completed level.
    struct Part {
        const char* path;
        const char* wonTerm;
        const char* lostTerm;
    };
    const Part parts[] = {{"Root/Title", "Finish/Complete", "Finish/Failed"}, {"Root/Info", "Finish/Upgrade", "Finish/TryAgain"}};
    // A part that the template lacks, or that has no LocalizedText, is skipped. The term is
    // replaced rather than the text, so Refresh looks the words up in the current language.
    for (const Part& part : parts)
        if (engine::Transform* t = GetTransform().Find(part.path))
            if (auto* text = t->GetGameObject().GetComponent<LocalizedText>()) {
                text->Term = won ? part.wonTerm : part.lostTerm;
                text->Refresh();
            }
    if (engine::Transform* header = GetTransform().Find("Root/Header")) {
        const engine::Color colour = engine::Color::FromHex(won ? 0x7B3FE4 : 0xD93A3A);
        std::vector<engine::ui::Image*> images;
        header->GetGameObject().GetComponentsInChildren(images, true);
        // Every image collected under the header takes the colour, so an icon placed there would
        // be tinted as well.
        for (engine::ui::Image* image : images) image->color = colour;
    }
}

void FristFinishPanel::NextBtnCB() {
    // The panel closes itself first, so nothing after this line may use its members; the next
    // panel is opened through the static root.
    CloseBtnCB();
    if (UIRoot::Inst) UIRoot::Inst->Add<NextFinishPanel>();
}

void FristFinishPanel::CloseBtnCB() {
    if (UIRoot::Inst) UIRoot::Inst->Close<FristFinishPanel>();
}

void FristFinishPanel::Close() {
    if (NextBtn) NextBtn->onClick.RemoveListener(this, &FristFinishPanel::NextBtnCB);
}

// ---- NextFinishPanel ----

float NextFinishPanel::PlainMoney(float income, int savedLevel) {
    // The bonus starts at 50, grows by 10 a level and stops at 300, which level 25 reaches. Level
    // 5 adds 100; level 40 adds 300 and not 450.
    return income + std::min(10.0f * float(savedLevel) + 50.0f, 300.0f);
}

void NextFinishPanel::Awake() {
    RootTra = FindChild("Root");
    ProgressImg = FindChildComponent<engine::ui::Image>("Root/Progress");
    OtherTra = FindChild("Root/Other");
    TitleTxt = FindChildComponent<engine::ui::Text>("Root/Other/Title");
    ProgressTxt = FindChildComponent<engine::ui::Text>("Root/Progress/ProgressValue");
    IconImg = FindChildComponent<engine::ui::Image>("Root/Progress/Icon");
    ProgressIconImg = FindChildComponent<engine::ui::Image>("Root/Progress/ProgressIcon");
    ADButtonBtn = FindChildComponent<engine::ui::Button>("Root/Other/ADButton");
    MultipleImg = FindChildComponent<engine::ui::Image>("Root/Other/Multiple");
    NoBtn = FindChildComponent<engine::ui::Button>("Root/Other/No");
    PointTra = FindChild("Root/Other/Multiple/Point");
    MultipleNum = FindChildComponent<engine::ui::Text>("Root/Other/ADButton/Text");
    NumListTra = FindChild("Root/Other/Multiple/NumListTra");
    // The card's place in the template, read before ShowProgress moves the card away. HideProgress
    // brings it back here.
    if (ProgressImg) ProgressPos = ProgressImg->GetTransform().LocalPosition();
    IsFinish = false;
}

void NextFinishPanel::Init() {
    BasePanel::Init();
    // Raises the money counter above this panel for the payout; Close lowers it again through
    // HideTop.
    if (MainPanel* main = OpenMain()) main->ShowTop();
    if (ADButtonBtn) ADButtonBtn->onClick.AddListener(this, &NextFinishPanel::ADButtonBtnCB);
    if (NoBtn) NoBtn->onClick.AddListener(this, &NextFinishPanel::NoBtnCB);

    WorldModel* world = DataContral::CurrentWorld();
    const auto& icons = DataContral::Config.LimbIcons;
    if (world && !icons.empty()) {
        // The saved index is kept inside the icon list: index 5 with three icons shows the last
        // one, index 2. The empty list is ruled out above, since the clamp would then have an
        // upper bound of -1.
        const int index = std::clamp(world->Info->UnlockSkinIndex, 0, int(icons.size()) - 1);
        engine::ContentErrors errors;  // no sprite: the template's icon stays
        if (engine::SpritePtr sprite = UIRoot::Templates().Load<engine::Sprite>(icons[size_t(index)], errors)) {
            // The card shows the limb greyed ("Icon") under its coloured fill ("ProgressIcon").
            if (IconImg) IconImg->SetSprite(sprite);
            if (ProgressIconImg) {
                ProgressIconImg->SetSprite(sprite);
                ProgressIconImg->color = engine::Color::White();
            }
        }
    }
    // Without a player record the level counts as 0, which still gives the bonus of 50.
    const int level = DataContral::playerData ? DataContral::playerData->Level : 0;
    Money = PlainMoney(world ? world->Income.Value() : 0.0f, level);

    if (PointTra) {
        // The pointer starts at one end, +22 degrees, and the yoyo takes it to -22 and back, 0.6 s
        // each way. The loop count of -1 means it has no end of its own, so Close has to kill it.
        PointTra->SetLocalEulerAngles(engine::Vec3(0.0f, 0.0f, SwingDegrees));
        Swing = engine::Tweens::LocalRotate(*PointTra, engine::Vec3(0.0f, 0.0f, -SwingDegrees), SwingSeconds)
                    .SetEase(engine::Ease::InOutSine)
                    .SetLoops(-1, engine::LoopType::Yoyo);
    }

    // Full means exactly 1 here and in the ShowProgress callback, so code that stores
    // UnlockProgress must write 1 and not a sum that lands beside it.
    if (world && world->Info->UnlockProgress == 1.0f) {
        if (NewSkinPanel* skin = UIRoot::Inst ? UIRoot::Inst->Add<NewSkinPanel>() : nullptr) {
            // The card has not left its template place on this path, unlike after ShowProgress,
            // which sets the flag to true.
            skin->NeedHideProgress = false;
            skin->RefreshUI();
        }
        if (ProgressTxt) ProgressTxt->SetText("100%");
        if (ProgressIconImg) ProgressIconImg->SetFillAmount(1.0f);
        // The buttons stay hidden until HideProgress or ShowOther is called.
        SetActive(OtherTra, false);
    } else {
        ShowProgress();
    }
}

void NextFinishPanel::SetProgress(float value) {
    // Rounded to a whole percent, as the value passes through fractions while it animates: 0.376
    // reads "38%".
    if (ProgressTxt) ProgressTxt->SetText(std::to_string(std::lround(value * 100.0f)) + "%");
    if (ProgressIconImg) ProgressIconImg->SetFillAmount(value);
}

// Grows the card from nothing in 0.25 s, fills the bar in 0.5 s and waits another 0.5 s. Then the
// card goes back to its place, or the new-skin screen opens if the bar is full.
void NextFinishPanel::ShowProgress() {
    WorldModel* world = DataContral::CurrentWorld();
    const float start = world ? world->Info->UnlockProgress : 0.0f;
    if (ProgressTxt) ProgressTxt->SetText(PlainNumber(start * 100.0f) + "%");
    if (ProgressIconImg) ProgressIconImg->SetFillAmount(start);
    SetActive(OtherTra, false);
    if (ProgressImg == nullptr) return;
    engine::Transform& card = ProgressImg->GetTransform();
    card.SetLocalPosition(engine::Vec3(0.0f));
    card.SetLocalScale(engine::Vec3(0.0f));
    m_Anim = start;
    engine::Tweens::Scale(card, 1.5f, 0.25f).SetEase(engine::Ease::OutBack).OnComplete([this, start] {
        // Capped at full: a saved progress off the quarter steps still reaches the unlock
        // rather than passing 1 and never offering it again.
        const float goal = std::min(start + Const::SkinProgressAdd, 1.0f);
        // The tween writes m_Anim over many frames after this callback has returned, so the value
        // has to be a member and not a local. The handle is kept for Close to kill.
        m_Value = engine::TweenSystem::Of(GetWorld())
                      .To<float>(m_Anim, goal, 0.5f)
                      .SetLink(*this)
                      .OnUpdate([this] { SetProgress(m_Anim); })
                      .OnComplete([this] {
                          const float value = m_Anim;
                          // The record changes only when the fill completes, and the world is
                          // looked up again because time has passed since the start value was
                          // read.
                          if (WorldModel* w = DataContral::CurrentWorld()) w->Info->UnlockProgress = value;
                          engine::WeakRef<engine::Component> self(this);
                          ToolManager::inst()->DoAction(0.5f, [self, value] {
                              // The reference was made from this panel, so the cast back is exact.
                              // Null means the panel went away during the wait.
                              auto* panel = static_cast<NextFinishPanel*>(self.Get());
                              if (panel == nullptr) return;
                              if (value != 1.0f) {
                                  panel->HideProgress();
                                  return;
                              }
                              if (NewSkinPanel* skin = UIRoot::Inst ? UIRoot::Inst->Add<NewSkinPanel>() : nullptr) {
                                  skin->NeedHideProgress = true;
                                  skin->RefreshUI();
                              }
                          });
                      });
    });
}

void NextFinishPanel::HideProgress() {
    if (ProgressImg == nullptr) {
        ShowOther();
        return;
    }
    engine::Transform& card = ProgressImg->GetTransform();
    engine::Tweens::LocalMove(card, ProgressPos, 0.5f);
    // Move and scale both take 0.5 s, so the end of the scale also marks the card's arrival, and
    // the buttons appear on a settled screen.
    engine::Tweens::Scale(card, 1.0f, 0.5f).OnComplete([this] { ShowOther(); });
}

void NextFinishPanel::ShowOther() { SetActive(OtherTra, true); }

void NextFinishPanel::LateUpdate() {
    if (IsFinish || MultipleNum == nullptr || PointTra == nullptr) return;
    const float z = PointTra->LocalEulerAngles().z;
    // Folds the angle to its distance from upright: 350 becomes 10, the same zone as 10 on the
    // other side. The unfolded z still tells the sides apart, so 10 lights label 1 and 350 lights
    // label 3.
    const float a = z > 90.0f ? 360.0f - z : z;
    EulerAngles = a;
    // The zones are under 5 degrees for x3, under 13 for x2 and under 23 for x1.5. From 23 on no
    // branch applies and the last amount stands, so SwingDegrees has to stay below that.
    if (std::fabs(a) < 5.0f) {
        MultipleMoney = Money * 3.0f;
        ShowNum(2);
    } else if (std::fabs(a) < 13.0f) {
        MultipleMoney = Money * 2.0f;
        ShowNum(z < 90.0f ? 1 : 3);
    } else if (std::fabs(a) < 23.0f) {
        MultipleMoney = Money * 1.5f;
        ShowNum(z < 90.0f ? 0 : 4);
    }
    if (MultipleMoney != m_ShownMoney || MultipleNum->GetText().empty()) {  // redrawn only on a change
        m_ShownMoney = MultipleMoney;
        MultipleNum->SetText(UIRoot::GetNumStr(MultipleMoney, 0));
    }
}

void NextFinishPanel::ShowNum(int index) {
    if (NumListTra == nullptr || index < 0 || index >= NumListTra->ChildCount()) return;
    engine::Transform* c = NumListTra->GetChild(index);
    // Scales change only when the pointer enters another zone; ShowNumTra remembers the label that
    // must shrink back.
    if (c == ShowNumTra) return;
    if (ShowNumTra) ShowNumTra->SetLocalScale(engine::Vec3(1.0f));
    c->SetLocalScale(engine::Vec3(1.5f));
    ShowNumTra = c;
}

void NextFinishPanel::Pay(engine::ui::Button* from, float amount) {
    if (m_Paid) return;  // one payout per level, whichever button answers first
    m_Paid = true;
    // The flying coins add the money at the end of their burst, not now. The burst has to finish
    // within NextSeconds, because Next then saves the records and closes the main panel, and
    // IBurst pays nothing once that panel is gone.
    if (MainPanel* main = OpenMain())
        main->CreateObjEffect(CanvasPos(from), amount, main->CoinIconTra, false);
    else
        MainPanel::ChangeMoney(amount);
    Next();
}

void NextFinishPanel::ADButtonBtnCB() {
    engine::WeakRef<engine::Component> self(this);
    MainPanel::ShowRewardAD(ADButtonBtn, ADEventName, [self](bool t) {
        auto* panel = static_cast<NextFinishPanel*>(self.Get());
        if (panel == nullptr) return;
        // Both answers pay and move on: false gives the plain amount, so a video that earns no
        // reward does not hold up the level end.
        panel->Pay(panel->ADButtonBtn, t ? panel->MultipleMoney : panel->Money);
    });
}

void NextFinishPanel::NoBtnCB() { Pay(NoBtn, Money); }

void NextFinishPanel::Next() {
    SetActive(ADButtonBtn, false);
    SetActive(NoBtn, false);
    engine::WeakRef<engine::Component> self(this);
    ToolManager::inst()->DoAction(NextSeconds, [self] {
        auto* panel = static_cast<NextFinishPanel*>(self.Get());
        if (panel == nullptr || UIRoot::Inst == nullptr) return;
        // Saved after the wait, so that the payout is part of what is stored.
        DataContral::SaveData();
        // The loading panel opens before the scene load, so it covers the change.
        if (LoadPanel* load = UIRoot::Inst->Add<LoadPanel>()) load->Show(1.0f);
        if (!panel->GetWorld().LoadScene("LoadScene"))
            engine::Log::Error("level end: the scene \"LoadScene\" could not be loaded");
        UIRoot::Inst->Close<MainPanel>();
        // Last, because the steps above still reach the world through this panel. A failed load is
        // logged and the panels close all the same.
        panel->CloseBtnCB();
    });
}

void NextFinishPanel::CloseBtnCB() {
    if (UIRoot::Inst) UIRoot::Inst->Close<NextFinishPanel>();
}

void NextFinishPanel::Close() {
    // Both tweens act on this panel's parts and fields, so they stop before the panel goes.
    Swing.Kill();
    m_Value.Kill();
    if (MainPanel* main = OpenMain()) main->HideTop();
    if (ADButtonBtn) ADButtonBtn->onClick.RemoveListener(this, &NextFinishPanel::ADButtonBtnCB);
    if (NoBtn) NoBtn->onClick.RemoveListener(this, &NextFinishPanel::NoBtnCB);
}

}  // namespace game
