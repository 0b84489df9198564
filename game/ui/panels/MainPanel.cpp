/*
 * Drives the main screen: the money counters, the menu buttons, the arm-model bar of the run, and
 * the icons that fly to a counter when money is paid. Awake finds the parts by path, Init connects
 * the buttons and fills the labels, and Close disconnects them. A payout goes through StartBurst
 * to the routine IBurst, which sends out icons and at the end calls SetMoney or SetCurrency; these
 * change the record, redraw the counter and raise an event. The icons are pooled children of Top,
 * so flights are worked out in Top's own frame, and Park gives the icons back after landing.
 */
#include "game/ui/panels/MainPanel.h"

#include "engine/assets/Localization.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/ADButton.h"
#include "game/ads/SDKManager.h"
#include "game/course/CourseHost.h"
#include "game/foundation/Const.h"
#include "game/foundation/DataContral.h"
#include "game/foundation/Events.h"
#include "game/foundation/EvtDispatcher.h"
#include "game/foundation/ToolManager.h"
#include "game/fx/EffectPools.h"
#include "game/run/GameContral.h"
#include "game/run/InputManager.h"
#include "game/run/MainPlayer.h"
#include "game/ui/labels/UITipFollow.h"
#include "game/ui/panels/LoadPanel.h"
#include "game/ui/panels/SettingPanel.h"
#include "game/ui/panels/SkinPanel.h"
#include "game/ui/panels/SkinRoot.h"
#include "game/ui/root/UIGraphicRaycaster.h"
#include "game/ui/root/UIRoot.h"
#include "game/ui/widgets/BaseItemCom.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// A null parent, a missing child and a child without a Text all give null, so callers need a
// single test.
engine::ui::Text* TextAt(engine::Transform* parent, std::string_view path) {
    engine::Transform* t = parent ? parent->Find(path) : nullptr;
    return t ? t->GetGameObject().GetComponent<engine::ui::Text>() : nullptr;
}

engine::ui::Image* ImageAt(engine::Transform* parent, std::string_view path) {
    engine::Transform* t = parent ? parent->Find(path) : nullptr;
    return t ? t->GetGameObject().GetComponent<engine::ui::Image>() : nullptr;
}

// A transform is held weakly through its game object. TransformOf turns the reference back and
// gives null once the object is gone, which lets tweens and routines outlive their target.
engine::WeakRef<engine::GameObject> TransformRef(engine::Transform* t) {
    return t ? engine::WeakRef<engine::GameObject>(t->GetGameObject()) : engine::WeakRef<engine::GameObject>();
}
engine::Transform* TransformOf(const engine::WeakRef<engine::GameObject>& ref) {
    engine::GameObject* go = ref.Get();
    return go ? &go->GetTransform() : nullptr;
}

MainPlayer* Runner() { return GameContral::RunLevelPlayer(); }


// Real time and not game time, so a payout burst keeps its pace when the game is slowed or paused.
double RealNow() {
    engine::World* world = engine::World::Current();
    return world ? world->GetTime().realtimeSinceStartup : 0.0;
}

void SetActive(engine::Transform* t, bool on) {
    if (t) t->GetGameObject().SetActive(on);
}
void SetActive(engine::Component* c, bool on) {
    if (c) c->GetGameObject().SetActive(on);
}

// The configured arm icon, when the sprite exists; the template's icon stays otherwise.
void SetHandIcon(engine::ui::Image* image, int index) {
    const auto& icons = DataContral::Config.HandIcons;
    if (image == nullptr || index < 0 || size_t(index) >= icons.size()) return;
    engine::ContentErrors errors;
    if (engine::SpritePtr sprite = UIRoot::Templates().Load<engine::Sprite>(icons[size_t(index)], errors))
        image->SetSprite(sprite);
}


}  // namespace

void MainPanel::Awake() {
    MoneyTxt = FindChildComponent<engine::ui::Text>("Top/Money/Num");
    CurrencyTxt = FindChildComponent<engine::ui::Text>("Top/Currency/Num");
    ButtomTra = FindChild("Buttom");
    SettingBtn = FindChildComponent<engine::ui::Button>("Top/Setting");
    SkinBtn = FindChildComponent<engine::ui::Button>("Buttom/Skin");
    HomeBtn = FindChildComponent<engine::ui::Button>("Buttom/Home");
    CoinIconTra = FindChild("Top/Money");
    CurrencyIconTra = FindChild("Top/Currency");
    Icons = FindChild("Top/Icons");
    Top = FindChild("Top");
    StartBtn = FindChildComponent<engine::ui::Button>("Buttom/Start");
    Speed = FindChildComponent<BaseItemCom>("Buttom/Speed");
    Num = FindChildComponent<BaseItemCom>("Buttom/Num");
    Level = FindChild("Top/Level");
    LVTip = FindChildComponent<UITipFollow>("LVTip");
    // On a tall screen the creature stands low: its level tip keeps above the run's hint and
    // the PLAY button instead of being drawn on them.
    if (LVTip) LVTip->KeepAbove = {FindChildComponent<engine::ui::RectTransform>("Buttom/Hint"),
                                   FindChildComponent<engine::ui::RectTransform>("Buttom/Start")};
    DoubleButton = FindChildComponent<engine::ui::Button>("DoubleButton");
    TripleButton = FindChildComponent<engine::ui::Button>("TripleButton");
    WeaponPro = FindChild("WeaponPro");
    ComingSoon = FindChild("Top/ComingSoon");
    skinRoot = GetGameObject().GetComponentInChildren<SkinRoot>(true);
    // These parts start hidden whatever the template says. ShowDoubleButton, ChangeToDouble and
    // ShowComingSoon turn them on.
    SetActive(DoubleButton, false);
    SetActive(TripleButton, false);
    SetActive(ComingSoon, false);
}

void MainPanel::Init() {
    // No base Init: the main panel is the bottom of the stack.
    RefreshMoneyText();
    RefreshCurrencyText();
    if (SettingBtn) SettingBtn->onClick.AddListener(this, &MainPanel::SettingBtnCB);
    if (StartBtn) StartBtn->onClick.AddListener(this, &MainPanel::StartBtnCB);
    if (SkinBtn) SkinBtn->onClick.AddListener(this, &MainPanel::SkinBtnCB);
    if (HomeBtn) HomeBtn->onClick.AddListener(this, &MainPanel::HomeBtnCB);
    if (DoubleButton) DoubleButton->onClick.AddListener(this, &MainPanel::DoubleButtonCB);
    if (TripleButton) TripleButton->onClick.AddListener(this, &MainPanel::TripleButtonCB);
    RefreshLevel();
    if (WorldModel* world = DataContral::CurrentWorld()) {
        // The cards get the address of the world's own stats, so they work on the live record and
        // not on a copy.
        if (Num) Num->Init(&world->Level);
        if (Speed) Speed->Init(&world->Speed);
    }
    const PlayerInfo* player = DataContral::playerData.get();
    // The way to the free world appears once the saved level reaches FreeWorldOpenLevel. Without a
    // player record it stays hidden.
    SetActive(HomeBtn, player != nullptr && player->Level >= FreeWorldOpenLevel);
    engine::WeakRef<engine::Component> self(this);
    // InitTop sets the top bar's order 0.1 s from now and replaces any order set before then. The
    // weak reference covers a panel that is closed within that time.
    ToolManager::inst()->DoAction(0.1f, [self] {
        if (auto* panel = static_cast<MainPanel*>(self.Get())) panel->InitTop();
    });
    RefreshWeaponPro();
    RefreshWeapon();
    if (skinRoot) skinRoot->Init();
}

// Mirrors the listeners added in Init. A button connected there needs its line here too, since the
// listener is tied to this panel.
void MainPanel::Close() {
    if (SettingBtn) SettingBtn->onClick.RemoveListener(this, &MainPanel::SettingBtnCB);
    if (StartBtn) StartBtn->onClick.RemoveListener(this, &MainPanel::StartBtnCB);
    if (SkinBtn) SkinBtn->onClick.RemoveListener(this, &MainPanel::SkinBtnCB);
    if (HomeBtn) HomeBtn->onClick.RemoveListener(this, &MainPanel::HomeBtnCB);
    if (DoubleButton) DoubleButton->onClick.RemoveListener(this, &MainPanel::DoubleButtonCB);
    if (TripleButton) TripleButton->onClick.RemoveListener(this, &MainPanel::TripleButtonCB);
}

// ---- money ----

void MainPanel::SetMoney(float value) {
    // The value is the change to apply and not the new balance: IBurst passes the payout amount.
    // The record changes first, so the label and the listeners of the event read the new balance.
    ICoursePanels::ApplyMoney(value, false);
    RefreshMoneyText();
    EvtDispatcher::Trigger(Events::OnMoneyChange);
}

void MainPanel::SetCurrency(float value) {
    ICoursePanels::ApplyMoney(value, true);
    RefreshCurrencyText();
    EvtDispatcher::Trigger(Events::OnCurrencyChange);
}

// Can be called without an open panel, as NextFinishPanel::Pay does when there is no counter for
// coins to fly to.
void MainPanel::ChangeMoney(float value) { ICoursePanels::ChangeMoney(value); }

void MainPanel::ChangeCurrency(float value) { ICoursePanels::ChangeCurrency(value); }

void MainPanel::RefreshMoneyText() {
    WorldModel* world = DataContral::CurrentWorld();
    // Without a current world the label keeps its last text.
    if (MoneyTxt && world) MoneyTxt->SetText(UIRoot::GetNumStr(world->Money(), 0));
}

void MainPanel::RefreshCurrencyText() {
    WorldModel* world = DataContral::CurrentWorld();
    if (CurrencyTxt && world) CurrencyTxt->SetText(UIRoot::GetNumStr(world->Currency(), 0));
}

// The saved level counts the levels already finished, so the title names the next one: a saved 4
// is shown as 5.
void MainPanel::RefreshLevel() {
    engine::ui::Text* title = Level ? Level->GetGameObject().GetComponentInChildren<engine::ui::Text>(true) : nullptr;
    const PlayerInfo* player = DataContral::playerData.get();
    if (title == nullptr || player == nullptr) return;
    // A test level (--level N, the SwitchScene aid) plays map N whatever the saved level, and
    // the title names the level played.
    const int shown = DataContral::TestLv > 0 ? DataContral::TestLv : player->Level + 1;
    title->SetText(engine::Localization::Global().Get("General/Level") + " " + std::to_string(shown));
}

void MainPanel::RefreshWeaponPro() {
    WorldModel* world = DataContral::CurrentWorld();
    if (WeaponPro == nullptr || world == nullptr) return;
    MainPlayer* runner = Runner();
    // During a run the bar follows the runner's level; with no runner it shows the level the world
    // starts with.
    const int lv = runner ? runner->Level : world->GetInitLevel();
    const int n = Const::OneLevelNum;
    const int maxHand = world->MaxHandIndex();
    // Each arm model covers OneLevelNum levels. If that were 10, level 37 would give i = 3, a bar
    // filled to 0.7 and the labels 30 and 40. The cap keeps i at the last model however high the
    // level climbs.
    const int i = std::min(lv / n, maxHand);
    if (engine::ui::Image* fill = ImageAt(WeaponPro, "WeaponValue")) fill->SetFillAmount(float(lv - i * n) / float(n));
    if (engine::ui::Text* t = TextAt(WeaponPro, "Start/Value")) t->SetText(std::to_string(i * n));
    if (engine::ui::Text* t = TextAt(WeaponPro, "End/Value")) t->SetText(std::to_string((i + 1) * n));
    SetHandIcon(ImageAt(WeaponPro, "Start/Icon"), i);
    // At the last arm model there is no next one, so both ends show the same icon.
    SetHandIcon(ImageAt(WeaponPro, "End/Icon"), std::min(i + 1, maxHand));
}

void MainPanel::RefreshWeapon() {
    engine::Transform* list = FindChild("Buttom/Levels/List");
    const PlayerInfo* player = DataContral::playerData.get();
    if (list == nullptr || player == nullptr) return;
    // The dots show the place within a group of five levels: a saved level of 7 gives p = 2, the
    // third dot.
    const int p = player->Level % 5;
    const auto& dots = list->Children();
    for (size_t k = 0; k < dots.size(); ++k) {
        // The index is 1 for dots before the current level, 2 for the current one and 0 for those
        // still to come. With p = 2 five dots get 1, 1, 2, 0, 0.
        const int show[1] = {int(k) < p ? 1 : (int(k) == p ? 2 : 0)};
        ToolManager::SetAllChildActiveState(&dots[k]->GetGameObject(), false, show);
    }
}

// ---- top bar order ----

void MainPanel::InitTop() {
    if (Top == nullptr) return;
    engine::GameObject& top = Top->GetGameObject();
    // Top is sorted apart from the rest of the panel and gets a raycaster of its own. One that is
    // already there is kept with its settings, so a repeated call adds nothing.
    if (top.GetComponent<engine::ui::GraphicRaycaster>() == nullptr) {
        auto& raycaster = top.AddComponent<UIGraphicRaycaster>();
        int uiLayer = engine::Layers::FromName("UI");
        // A negative layer number means that no layer is called "UI"; the built-in constant is
        // used then, as a negative number makes no valid mask.
        raycaster.SetLayerMask(engine::Layers::Mask(uiLayer >= 0 ? uiLayer : engine::Layers::UI));
        raycaster.ignoreReversedGraphics = false;
    }
    // One above the panel's own order, so the bar is drawn over the rest of the main panel.
    SetTopOrder(GetCurrentSortLayer() + 1);
}

// Used while another panel is open and the counters must stay in view. The settings button is
// hidden for as long as the bar is raised; HideTop brings it back.
void MainPanel::ShowTop() {
    SetTopOrder(TopOrder);
    SetActive(SettingBtn, false);
}

void MainPanel::HideTop() {
    SetTopOrder(GetCurrentSortLayer());
    SetActive(SettingBtn, true);
}

void MainPanel::SetTopOrder(int order) {
    if (Top == nullptr) return;
    if (auto* canvas = Top->GetGameObject().GetComponent<engine::ui::Canvas>()) {
        // The canvas follows its own order only with the override on, so this comes along with the
        // number.
        canvas->SetOverrideSorting(true);
        canvas->SetSortingOrder(order);
    }
}

void MainPanel::ShowButtom() { SetActive(ButtomTra, true); }
void MainPanel::HideButtom() { SetActive(ButtomTra, false); }

void MainPanel::HideRunParts() {
    HideButtom();
    // Level has to go together with the bottom part. Update shows WeaponPro when the bottom is
    // hidden and Level is active, so a Level left on would bring the bar back on the next frame.
    SetActive(Level, false);
    SetActive(WeaponPro, false);
    SetActive(LVTip, false);
    SetActive(DoubleButton, false);
    SetActive(TripleButton, false);
}

void MainPanel::ToPlayScene(int index) {
    const std::string scene = "Play" + std::to_string(index + 1);
    // Checked before anything is changed, so a scene that does not exist leaves the main screen as
    // it was, apart from the note. Index 0 stands for "Play1".
    if (!GetWorld().HasScene(scene)) {
        ShowComingSoon();
        return;
    }
    LoadPanel* load = UIRoot::Inst ? UIRoot::Inst->Add<LoadPanel>() : nullptr;
    ToolManager::inst()->StopAllRoutines();  // cancels every pending delayed action
    // Saved before the scene is left, while the records still hold the state of this one.
    DataContral::SaveData();
    HideTop();
    HideRunParts();
    GetWorld().LoadScene(scene);
    // The closing timer starts after the cancel above, so that call cannot stop it and leave the
    // loading panel open.
    if (load) load->Show(1.0f);
}

// ---- buttons ----

void MainPanel::Update() {
    // The arm-model bar sits at the bottom of the screen, where the start area is before
    // the run: it shows while the run is played (never over the gates ahead), and not in the
    // attack form, whose steeper view brings the blocks of the near lanes to the bottom.
    if (WeaponPro && ButtomTra && Level) {
        const MainPlayer* runner = GameContral::RunLevelPlayer();
        const bool attacking = runner && runner->PlayerState == BasePlayerState::Attack;
        // The run is recognised by the interface itself: StartBtnCB hides the bottom part and
        // leaves Level on, while HideRunParts hides both.
        const bool running = !ButtomTra->GetGameObject().IsActiveSelf() && Level->GetGameObject().IsActiveSelf() && !attacking;
        if (WeaponPro->GetGameObject().IsActiveSelf() != running) WeaponPro->GetGameObject().SetActive(running);
    }
    const engine::Input* input = GetWorld().GetSystem<engine::Input>();
    if (input == nullptr) return;
    // A key press counts only when a finger could press the button too: visible with all its
    // parents, enabled and interactable.
    auto tappable = [](const engine::ui::Button* b) {
        return b && b->GetGameObject().IsActiveInHierarchy() && b->IsActiveAndEnabled() && b->IsInteractable();
    };
    if (input->GetKeyDown("pad start") && tappable(SettingBtn)) SettingBtnCB();
    // The hold button on the bare main screen is the finger on Play; held on, it runs.
    if (input->GetHoldDown() && tappable(StartBtn) && UIRoot::Inst && UIRoot::Inst->ChackIsMainPanel()) StartBtnCB();
}

void MainPanel::SettingBtnCB() {
    if (UIRoot::Inst) UIRoot::Inst->Add<SettingPanel>();
}

void MainPanel::StartBtnCB() {
    // The start button lies under this part, so hiding it also keeps the hold button in Update
    // from starting the run a second time.
    SetActive(ButtomTra, false);
    // The input is made ready before StartPlay, so the run begins with its controls already on.
    if (InputManager* input = InputManager::Instance()) input->SetReady(true);
    if (GameContral::Inst)
        GameContral::Inst->StartPlay();
    else
        engine::Log::Info("MainPanel: start pressed, but no level controller is installed");
}

void MainPanel::SkinBtnCB() {
    // Without the skin screen (its template missing) the panel shows its note instead.
    if (UIRoot::Inst == nullptr || UIRoot::Inst->Add<SkinPanel>() == nullptr) ShowComingSoon();
}

void MainPanel::HomeBtnCB() {
    PlayerInfo* player = DataContral::playerData.get();
    // Cleared on the player record even if the scene turns out not to exist.
    if (player) player->ShowBoss = false;
    int index = 0;
    // A CurrentIndex of -1 falls back to the first free world. Index 2 would load "Play3", as
    // ToPlayScene adds one.
    if (WorldModel* world = DataContral::CurrentWorld(); world && world->FreeModel)
        index = world->FreeModel->CurrentIndex() == -1 ? 0 : world->FreeModel->CurrentIndex();
    ToPlayScene(index);
}

void MainPanel::ShowComingSoon() {
    if (ComingSoon == nullptr) return;
    SetActive(ComingSoon, true);
    // A second press stops the earlier wait, so the note stays up for the full time after the last
    // press instead of vanishing early.
    StopRoutine(m_ComingSoon);
    if (!GetGameObject().IsActiveInHierarchy()) return;
    engine::WeakRef<engine::GameObject> note(ComingSoon->GetGameObject());
    // The lambda captures nothing and takes the note as a parameter on purpose: the coroutine
    // keeps copies of its parameters, while captures would die with the temporary lambda at the
    // end of this statement.
    m_ComingSoon = StartRoutine([](engine::WeakRef<engine::GameObject> n) -> engine::Routine {
        co_await engine::WaitRealSeconds(ComingSoonSeconds);
        if (engine::GameObject* go = n.Get()) go->SetActive(false);
    }(note));
}

// ---- clones ----

void MainPanel::ChangeToDouble() {
    // The clone offers form a chain: the double button gives way to the triple one, and
    // ChangeToTriple ends the chain by hiding that as well. The buttons change even if there is no
    // runner to clone.
    SetActive(DoubleButton, false);
    SetActive(TripleButton, true);
    if (MainPlayer* runner = Runner()) runner->AddDoublePerson();
}

void MainPanel::ChangeToTriple() {
    SetActive(TripleButton, false);
    if (MainPlayer* runner = Runner()) runner->AddTriplePerson();
}

void MainPanel::DoubleButtonCB() {
    engine::WeakRef<engine::Component> self(this);
    // With t false nothing happens here: the runner and the buttons stay as they are. The weak
    // reference covers a panel closed while the video was playing.
    auto cb = [self](bool t) {
        if (auto* panel = static_cast<MainPanel*>(self.Get()); panel && t) panel->ChangeToDouble();
    };
    ShowRewardAD(DoubleButton, "clonedouble", cb);
}

void MainPanel::TripleButtonCB() {
    engine::WeakRef<engine::Component> self(this);
    auto cb = [self](bool t) {
        if (auto* panel = static_cast<MainPanel*>(self.Get()); panel && t) panel->ChangeToTriple();
    };
    ShowRewardAD(TripleButton, "clonetriple", cb);
}

void MainPanel::ShowRewardAD(engine::ui::Button* button, const std::string& evtName, std::function<void(bool)> cb) {
    ShowRewardADFor(button, evtName, std::move(cb));
}

// Gives the tip's object back to the caller, or null when the template has no tip.
engine::GameObject* MainPanel::ShowLevelTip(engine::Transform& runner, const engine::Vec3& offsetDirection) {
    if (LVTip == nullptr) return nullptr;
    LVTip->GetGameObject().SetActive(true);
    LVTip->Init(&runner, offsetDirection);
    return &LVTip->GetGameObject();
}

void MainPanel::ShowDoubleButton() { SetActive(DoubleButton, true); }

void MainPanel::HideCloneButtons() {
    SetActive(DoubleButton, false);
    SetActive(TripleButton, false);
}

// ---- fly animations ----

void MainPanel::ShowMoney(const engine::Vec3& startPos, double num, bool isShowTip) {
    // The coins bring the money at the end of their burst, while the tip below shows the amount at
    // once.
    CreateObjEffect(startPos, num, CoinIconTra, false);
    if (isShowTip) ShowTip(startPos, float(num));
}

void MainPanel::ShowCurrency(const engine::Vec3& startPos, double num) {
    CreateCurrencyEffect(startPos, num, CurrencyIconTra, false);
}

void MainPanel::ShowMoneyTra(const engine::Vec3& pos) { CreatOneCoin(pos); }
void MainPanel::ShowCurrencyTra(const engine::Vec3& pos) { CreatOneCurrency(pos, CurrencyIconTra); }

void MainPanel::CreateObjEffect(const engine::Vec3& pos, double num, engine::Transform* tragetTra, bool isOnlyBlow) {
    StartBurst(Payout::Money, pos, num, tragetTra, isOnlyBlow);
}

void MainPanel::CreateCurrencyEffect(const engine::Vec3& pos, double num, engine::Transform* tragetTra, bool isOnlyBlow) {
    StartBurst(Payout::Currency, pos, num, tragetTra, isOnlyBlow);
}

void MainPanel::StartBurst(Payout kind, const engine::Vec3& pos, double num, engine::Transform* tragetTra,
                           bool isOnlyBlow) {
    // Hosted on the persistent root so the payout survives the panel's close.
    engine::Component* host = UIRoot::Inst ? static_cast<engine::Component*>(UIRoot::Inst) : this;
    // Falls back to the panel if the root is inactive and so cannot run the routine.
    if (!host->GetGameObject().IsActiveInHierarchy()) host = this;
    // The panel and the target go in as weak references, because either may be destroyed while the
    // burst is still running.
    host->StartRoutine(IBurst(engine::WeakRef<engine::Component>(this), kind, pos, num,
                              TransformRef(tragetTra), isOnlyBlow));
}

// The parameters are taken by value, because the coroutine runs on after StartBurst has returned
// and references to its arguments would dangle.
engine::Routine MainPanel::IBurst(engine::WeakRef<engine::Component> panel, Payout kind, engine::Vec3 pos, double num,
                                  engine::WeakRef<engine::GameObject> target, bool isOnlyBlow) {
    // Deadlines on the real-time clock from the start, so frame rounding does not add up.
    const double start = RealNow();
    for (int i = 0; i < BurstCount; ++i) {
        // Icon i is due i + 1 steps after the start. If a long frame passes several due times, the
        // icons concerned go out together without a wait, and the later ones are back on schedule.
        const double due = start + BurstStepSeconds * double(i + 1);
        if (RealNow() < due) co_await engine::WaitUntil([due] { return RealNow() >= due; });
        auto* p = static_cast<MainPanel*>(panel.Get());
        // Skips the icon but stays in the loop, so the payout comes at the same moment whether
        // icons are shown or not.
        if (isOnlyBlow || p == nullptr) continue;
        if (kind == Payout::Money)
            p->CreateCoinAnim(i, pos, TransformOf(target));
        else
            p->CreateCurrencyAnim(i, pos, TransformOf(target));
    }
    // The moment of payment: all burst steps plus the settling time, again counted from the start.
    const double paid = start + BurstStepSeconds * double(BurstCount) + BurstSettleSeconds;
    if (RealNow() < paid) co_await engine::WaitUntil([paid] { return RealNow() >= paid; });
    // Looked up again after the wait, as the panel may have gone since the last icon. In that case
    // the routine ends without changing the balance.
    auto* p = static_cast<MainPanel*>(panel.Get());
    if (p == nullptr) co_return;
    if (kind == Payout::Money)
        p->SetMoney(float(num));
    else
        p->SetCurrency(float(num));
}

void MainPanel::CreateCoinAnim(int index, const engine::Vec3& pos, engine::Transform* tragetTra) {
    BurstIcon("MoneyIcon", index, pos, tragetTra);
}

void MainPanel::CreateCurrencyAnim(int index, const engine::Vec3& pos, engine::Transform* tragetTra) {
    BurstIcon("CurrencyIcon", index, pos, tragetTra);
}

engine::Transform* MainPanel::TakeIcon(std::string_view templateName) {
    if (Top == nullptr) return nullptr;
    // A pooled icon, placed under Top so that it moves and sorts with the bar.
    engine::Transform* icon = VFX::GetResources(templateName, Top);
    if (icon == nullptr) return nullptr;
    // Anchored at Top's pivot, so the icon's local position is a point in Top's own frame.
    auto* topRect = Top->GetGameObject().GetComponent<engine::ui::RectTransform>();
    if (auto* rect = icon->GetGameObject().GetComponent<engine::ui::RectTransform>(); rect && topRect) {
        rect->anchorMin = topRect->pivot;
        rect->anchorMax = topRect->pivot;
    }
    // A reused icon may still carry tweens, and its last flight left it at 0.4 of its size. Both
    // are cleared before the next flight.
    engine::Tweens::Kill(icon);
    icon->SetLocalScale(engine::Vec3(1.0f));
    return icon;
}

// Undoes Top's placement on the canvas. If Top's frame starts 100 units to the right at scale 1, a
// canvas x of 300 becomes 200. Without a RectTransform the point comes back unchanged.
engine::Vec3 MainPanel::ToTopLocal(const engine::Vec3& canvasPos) const {
    auto* topRect = Top ? Top->GetGameObject().GetComponent<engine::ui::RectTransform>() : nullptr;
    if (topRect == nullptr) return canvasPos;
    engine::Vec2 p = engine::ui::Apply(glm::inverse(topRect->LocalToCanvas()), engine::Vec2(canvasPos.x, canvasPos.y));
    return engine::Vec3(p.x, p.y, 0.0f);
}

engine::Vec3 MainPanel::TargetInTop(engine::Transform* target) const {
    // With no target the icons fly to Top's pivot, which is the origin of its frame.
    if (target == nullptr) return engine::Vec3(0.0f);
    auto* rect = target->GetGameObject().GetComponent<engine::ui::RectTransform>();
    // Without a RectTransform the local position is taken as it is, which fits a direct child of
    // Top.
    if (rect == nullptr) return target->LocalPosition();
    engine::Vec2 c = rect->CanvasPosition();
    return ToTopLocal(engine::Vec3(c.x, c.y, 0.0f));
}

namespace {

// Punches the counter icon once when the first icon lands.
void PunchTarget(engine::Transform* target, float elasticity) {
    if (target == nullptr) return;
    // Ends a punch that is still running and resets the scale, so payouts in quick succession do
    // not each start from an enlarged icon.
    engine::Tweens::Complete(target);
    target->SetLocalScale(engine::Vec3(1.0f));
    engine::WeakRef<engine::GameObject> t = TransformRef(target);
    engine::Tweens::PunchScale(*target, engine::Vec3(0.2f), 0.3f, 1, elasticity)
        .SetLink(target->GetGameObject())
        .OnComplete([t] {
            if (engine::Transform* tt = TransformOf(t)) tt->SetLocalScale(engine::Vec3(1.0f));
        });
}

void Park(engine::Transform* icon) {
    // Moved far up before it goes back to the pool. The caller must not touch the icon after this,
    // since the pool may hand it out again.
    icon->SetLocalPosition(engine::Vec3(0.0f, 3000.0f, 0.0f));
    VFX::RemoveResources(icon);
}

// The curved flight: a Catmull-Rom path through a point raised above the straight line.
engine::Tween FlyTo(engine::Transform& icon, const engine::Vec3& to, float rise) {
    const engine::Vec3 from = icon.LocalPosition();
    // The first point is the middle of the line, raised by rise: from (0, 0) to (100, 400) with a
    // rise of 50 the path passes through (50, 250).
    const engine::Vec3 points[2] = {(from + to) * 0.5f + engine::Vec3(0.0f, rise, 0.0f), to};
    engine::PathOptions options;
    // The points are in Top's frame, like the icon's local position, and not in world space.
    options.local = true;
    return engine::Tweens::Path(icon, points, MainPanel::FlySeconds, options).SetLink(icon.GetGameObject());
}

// Turns the icon upright over the length of the flight. The shrinking comes from the Scale tween
// that each caller starts beside this.
void ShrinkAndStraighten(engine::Transform& icon) {
    engine::Tweens::LocalRotate(icon, engine::Vec3(0.0f), MainPanel::FlySeconds).SetLink(icon.GetGameObject());
}

}  // namespace

void MainPanel::BurstIcon(std::string_view templateName, int index, const engine::Vec3& pos,
                          engine::Transform* tragetTra) {
    engine::Transform* icon = TakeIcon(templateName);
    if (icon == nullptr) return;
    engine::Random& random = GetWorld().GetRandom();
    // A random tilt of up to 90 degrees either way, which the flight later straightens.
    icon->SetLocalRotation(engine::Quat(glm::radians(engine::Vec3(0.0f, 0.0f, random.Range(-90.0f, 90.0f)))));
    const engine::Vec3 start = ToTopLocal(pos);
    icon->SetLocalPosition(start);
    const float angle = random.Range(0.0f, 6.2831853f);
    // The square root spreads the icons evenly over the disc. Without it half of them would land
    // within half the radius, an area that is only a quarter of the whole.
    const float radius = std::sqrt(random.Range(0.0f, 1.0f)) * BurstRadius;
    const engine::Vec3 burst = start + engine::Vec3(std::cos(angle) * radius, std::sin(angle) * radius, 0.0f);
    // Worked out once, before the burst, so a counter that moves during the animation is not
    // followed.
    const engine::Vec3 goal = TargetInTop(tragetTra);
    engine::WeakRef<engine::GameObject> target = TransformRef(tragetTra);
    // Two stages: half a second out to the scatter point, then the curved flight, the turn and the
    // shrinking, which start together and last FlySeconds each.
    engine::Tweens::LocalMove(*icon, burst, 0.5f).SetLink(icon->GetGameObject()).OnComplete([icon, goal, target, index] {
        FlyTo(*icon, goal, FlyRise).OnComplete([icon, target, index] {
            Park(icon);
            if (index == 0) PunchTarget(TransformOf(target), 1.0f);
        });
        ShrinkAndStraighten(*icon);
        engine::Tweens::Scale(*icon, 0.4f, FlySeconds).SetEase(engine::Ease::InQuart).SetLink(icon->GetGameObject());
    });
}

void MainPanel::CreatOneCoin(const engine::Vec3& pos) { OneIcon("MoneyIcon", pos, CoinIconTra); }

void MainPanel::CreatOneCurrency(const engine::Vec3& pos, engine::Transform* tragetTra) {
    OneIcon("CurrencyIcon", pos, tragetTra);
}

// A single icon without the scatter stage. It changes no balance, so the caller has to apply the
// money itself.
void MainPanel::OneIcon(std::string_view templateName, const engine::Vec3& pos, engine::Transform* tragetTra) {
    engine::Transform* icon = TakeIcon(templateName);
    if (icon == nullptr) return;
    icon->SetLocalPosition(ToTopLocal(pos));
    engine::WeakRef<engine::GameObject> target = TransformRef(tragetTra);
    FlyTo(*icon, TargetInTop(tragetTra), FlyRise);
    ShrinkAndStraighten(*icon);
    // The scale lasts as long as the flight, so its end marks the landing, and the counter is
    // punched and the icon parked there.
    engine::Tweens::Scale(*icon, 0.4f, FlySeconds)
        .SetEase(engine::Ease::InQuart)
        .SetLink(icon->GetGameObject())
        .OnComplete([icon, target] {
            PunchTarget(TransformOf(target), 0.0f);
            Park(icon);
        });
}

void MainPanel::ShowTip(const engine::Vec3& pos, float num) {
    engine::Transform* tip = Top ? VFX::GetResources("UITip", Top) : nullptr;
    if (tip == nullptr) return;
    // The tip is pooled too and may come back with the scale that its last use left.
    tip->SetLocalScale(engine::Vec3(1.0f));
    if (auto* rect = tip->GetGameObject().GetComponent<engine::ui::RectTransform>())
        rect->SetCanvasPosition(engine::Vec2(pos.x, pos.y));
    if (engine::ui::Text* text = TextAt(tip, "Tip/Text")) text->SetText("$ " + UIRoot::GetNumStr(num, 0));
    // Switched on last, so that a reused tip does not appear with its old place or amount.
    tip->GetGameObject().SetActive(true);
}

}  // namespace game
