/*
 * Draws the free world's gauges and runs its upgrade list by polling. Init hooks up the buttons
 * and the bus event and draws everything once; Close unhooks the same set. Update then compares
 * the model's numbers with the cached m_ fields and calls a Refresh method only on a difference,
 * and each Refresh stores what it drew. The list and the gauge groups take turns on screen,
 * switched by ShowItemLIst and HideItemLIst.
 */
#include "game/free/panels/FreePanel.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/free/FixedText.h"
#include "game/foundation/DataContral.h"
#include "game/foundation/EvtDispatcher.h"
#include "game/foundation/FreeModel.h"
#include "game/free/BuffMgr.h"
#include "game/free/FreeCameraControl.h"
#include "game/free/FreeControl.h"
#include "game/free/FreeVenom.h"
#include "game/ui/root/UIRoot.h"
#include "game/ui/widgets/FreeItemCom.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game {

namespace {

constexpr const char* CapacityBuffName = "CapacityBuff";

// Accepts a null pointer, so a template without some child still works, and skips SetActive when
// nothing changes, which matters as RefreshBuff calls it every frame.
template <typename C>
void SetShown(C* c, bool on) {
    if (c && c->GetGameObject().IsActiveSelf() != on) c->GetGameObject().SetActive(on);
}

WorldModel* World() { return DataContral::CurrentWorld(); }

}  // namespace

float FreePanel::CapacityTipY(float value, float finalValue) {
    const float t = finalValue > 0.0f ? std::clamp(value / finalValue, 0.0f, 1.0f) : 0.0f;
    return t * GaugeLength - GaugeLength * 0.5f;
}

void FreePanel::Awake() {
    RootTra = FindChildComponent<engine::ui::RectTransform>("Root");
    ItemsTra = FindChildComponent<engine::ui::RectTransform>("Root/Items");
    PersonImg = FindChildComponent<engine::ui::Image>("Root/Person");
    CapacityTxt = FindChildComponent<engine::ui::Text>("Root/Person/Capacity");
    CapacityBuffImg = FindChildComponent<engine::ui::Image>("Root/CapacityBuff");
    BuffTimeTxt = FindChildComponent<engine::ui::Text>("Root/CapacityBuff/BuffTime");
    FullTra = FindChild("Root/Full");
    Attack = FindChildComponent<FreeItemCom>("Root/Items/Attack");
    Capacity = FindChildComponent<FreeItemCom>("Root/Items/Capacity");
    Back = FindChildComponent<engine::ui::Button>("Root/Back");
    Leave = FindChildComponent<engine::ui::Button>("Root/Leave");
    ShowTutorial = FindChildComponent<engine::ui::Button>("Root/ShowTutorial");
    LevelRootTra = FindChild("Root/LevelRoot");
    LevelScaleTxt = FindChildComponent<engine::ui::Text>("Root/LevelRoot/LevelScale");
    LevelFinishImg = FindChildComponent<engine::ui::Image>("Root/LevelRoot/LevelFinish");
    LevelProgressImg = FindChildComponent<engine::ui::Image>("Root/LevelRoot/LevelProgress");
    CapacityRootImg = FindChildComponent<engine::ui::Image>("Root/CapacityRoot");
    CapacityProImg = FindChildComponent<engine::ui::Image>("Root/CapacityRoot/CapacityPro");
    CapacityTipImg = FindChildComponent<engine::ui::Image>("Root/CapacityRoot/CapacityTip");
    SetShown(Back, false);
    SetShown(CapacityBuffImg, false);
}

void FreePanel::Init() {
    BasePanel::Init();
    if (Back) Back->onClick.AddListener(this, &FreePanel::BackCB);
    if (Leave) Leave->onClick.AddListener(this, &FreePanel::LeaveCB);
    if (ShowTutorial) ShowTutorial->onClick.AddListener(this, &FreePanel::ShowTutorialCB);
    // The handler is bound to this panel, so Close has to remove the very same one or the bus
    // would go on calling a closed panel.
    EvtDispatcher::AddListener(Events::OnShowFreeItemList, EvtHandler::Of<&FreePanel::ShowItemLIst>(this));
    if (WorldModel* world = World()) {
        // The cards get pointers into the current world's data, not copies, so they belong to the
        // world that was current when the panel opened.
        if (Attack) Attack->Init(&world->Attack);
        if (Capacity) Capacity->Init(&world->Capacity);
    }
    // Passing true puts the list away without touching the camera, which has not been moved for it
    // yet.
    HideItemLIst(true);
    // The hint shows until it is first dismissed, not on every entry.
    if (DataContral::playerData && DataContral::playerData->FreeHintShown) SetShown(ShowTutorial, false);
    if (FullTra) FullTra->GetGameObject().SetActive(false);
    RefreshCapacity();
    RefreshLevelPro();
    RefreshBuff();
}

void FreePanel::Close() {
    if (Back) Back->onClick.RemoveListener(this, &FreePanel::BackCB);
    if (Leave) Leave->onClick.RemoveListener(this, &FreePanel::LeaveCB);
    if (ShowTutorial) ShowTutorial->onClick.RemoveListener(this, &FreePanel::ShowTutorialCB);
    EvtDispatcher::RemoveListener(Events::OnShowFreeItemList, EvtHandler::Of<&FreePanel::ShowItemLIst>(this));
}

void FreePanel::Update() {
    if (FreeControl::Inst == nullptr) {  // the free world was left
        // Return straight after closing: nothing below may touch a panel that has just been
        // closed.
        if (UIRoot::Inst) UIRoot::Inst->Close<FreePanel>();
        return;
    }
    // Any tap dismisses the hint, on it or not.
    if (ShowTutorial && ShowTutorial->GetGameObject().IsActiveSelf())
        if (const auto* input = GetWorld().GetSystem<engine::Input>(); input && input->GetMouseButtonDown(0))
            ShowTutorialCB();
    WorldModel* world = World();
    FreeVenom* venom = FreeVenom::Inst;
    // Fullness is compared apart from the load, since it can also flip when the limit changes
    // while the load stays the same. Exact float comparison is fine here, as the cached value came
    // from the same getter.
    if (world && venom &&
        (venom->MeatNum() != m_Meat || venom->IsFull() != m_Full || world->Capacity.Value() != m_CapacityValue))
        RefreshCapacity();
    if (world && world->FreeModel && world->FreeModel->EatAICount() != m_Eaten) RefreshLevelPro();
    RefreshBuff();
}

// ---- gauges ----

void FreePanel::RefreshCapacity() {
    WorldModel* world = World();
    FreeVenom* venom = FreeVenom::Inst;
    if (world == nullptr) return;
    const int m = venom ? venom->MeatNum() : 0;
    const bool full = venom && venom->IsFull();
    // Both fill and marker are scaled to the final capacity, not the current one, so an upgrade
    // moves the marker and leaves the bar's scale alone. With load 30, capacity 60 and final 120
    // the fill is 0.25 and the marker sits at the middle, y 0.
    const float finalValue = world->Capacity.FinalValue();
    const float v = world->Capacity.Value();
    m_Meat = m;
    m_Full = full;
    m_CapacityValue = v;
    if (CapacityProImg) {
        CapacityProImg->SetFillAmount(finalValue > 0.0f ? float(m) / finalValue : 0.0f);
        CapacityProImg->SetColor(full ? engine::Color(1, 0, 0, 1) : engine::Color(0, 1, 0, 1));
    }
    if (CapacityTipImg) CapacityTipImg->GetTransform().SetLocalPosition(engine::Vec3(0, CapacityTipY(v, finalValue), 0));
    SetShown(FullTra, full);
    // The limit shown is the creature's own; without a creature the world's value stands in, cut
    // to a whole number, with a load of 0.
    if (CapacityTxt) CapacityTxt->SetText(FixedText("{}/{}", m, venom ? venom->Capacity() : int(v)));
}

void FreePanel::RefreshLevelPro() {
    WorldModel* world = World();
    if (world == nullptr || world->FreeModel == nullptr) return;
    const int c = world->FreeModel->EatAICount();
    // Without a controller the target is 0, which gives an empty bar and no finish sign rather
    // than a division by zero. With 12 of 40 the fill is 0.3; the sign appears from 40 on.
    const int target = FreeControl::Inst ? FreeControl::Inst->TargetNum() : 0;
    m_Eaten = c;
    if (LevelProgressImg) LevelProgressImg->SetFillAmount(target > 0 ? float(c) / float(target) : 0.0f);
    if (LevelScaleTxt) LevelScaleTxt->SetText(FixedText("{}/{}", c, target));
    SetShown(LevelFinishImg, target > 0 && c >= target);
}

void FreePanel::RefreshBuff() {
    const BaseBuff* buff = BuffMgr::Inst().GetBuff(CapacityBuffName);
    SetShown(CapacityBuffImg, buff != nullptr);
    if (buff == nullptr) {
        // Forgetting the drawn second makes the next buff write its clock even if it starts on the
        // same second the last one ended on.
        m_BuffSecond = -1;
        return;
    }
    // The text is rebuilt only when the rounded second changes: 12.6 and 13.4 both count as 13, so
    // the frames between them return early.
    const int second = int(std::lround(buff->startTime));
    if (second == m_BuffSecond || BuffTimeTxt == nullptr) return;
    m_BuffSecond = second;
    BuffTimeTxt->SetText(UIRoot::GetTimeStr(buff->startTime, false));
}

// ---- the upgrade list ----

void FreePanel::MoveList(float y) {
    if (ItemsTra == nullptr) return;
    engine::Transform& t = ItemsTra->GetTransform();
    // Ends a slide still under way, so quick show and hide calls don't leave two tweens pulling
    // the list to different heights. The new one starts from wherever the list is, and the link to
    // the panel ends it with the panel.
    engine::Tweens::Kill(&t);
    engine::Tweens::LocalMoveY(t, y, ListSeconds).SetLink(*this);
}

void FreePanel::SetGroupsShown(bool on) {
    SetShown(LevelRootTra, on);
    SetShown(CapacityRootImg, on);
    SetShown(Leave, on);
}

// Back takes the place of Leave while the list is open, so the player returns to the gauges before
// leaving the map.
void FreePanel::ShowItemLIst() {
    MoveList(ListShownY);
    SetShown(Back, true);
    SetGroupsShown(false);
}

void FreePanel::HideItemLIst(bool isInit) {
    MoveList(ListHiddenY);
    SetShown(Back, false);
    // Only a real dismissal returns the camera to its normal mode.
    if (!isInit && FreeCameraControl::Inst) FreeCameraControl::Inst->SwitchCamMode(FreeCameraType::Normal, 1.0f);
    SetGroupsShown(true);
}

void FreePanel::BackCB() { HideItemLIst(false); }

// Does not close the panel; Update does that once FreeControl::Inst is gone.
void FreePanel::LeaveCB() {
    if (FreeControl::Inst) FreeControl::Inst->Level();
}

// Reached both from the button and from Update's tap check, possibly for the same tap; a second
// call only sets the same state again.
void FreePanel::ShowTutorialCB() {
    SetShown(ShowTutorial, false);
    if (DataContral::playerData) DataContral::playerData->FreeHintShown = true;  // kept with the next save
}

// ---- opening ----

void FreePanels::Register(engine::ComponentRegistry& registry) {
    registry.Register<FreePanel>(FreePanel::ClassName);
    // Once per set of listeners (the bus may have been emptied since the last time).
    EvtDispatcher::RemoveListener(Events::OnEnterFreeScene, EvtHandler::Of<&FreePanels::OnEnterFreeScene>());
    EvtDispatcher::AddListener(Events::OnEnterFreeScene, EvtHandler::Of<&FreePanels::OnEnterFreeScene>());
}

void FreePanels::OnEnterFreeScene() {
    UIRoot* root = UIRoot::Inst;
    if (root == nullptr) return;
    // An old panel may still be open when one map follows another. Replacing it runs Init again,
    // which ties the cards and gauges to the new world.
    root->Close<FreePanel>();
    root->Add<FreePanel>();
}

}  // namespace game
