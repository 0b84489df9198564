/*
 * Carries the free world's ad rewards from the player's touch or tap to the payout. A pickup acts
 * as soon as the creature enters its trigger, while a stand only reveals its button there and
 * waits for a tap, which the button detects with its own ray cast and passes on through onClick.
 * Where a video is played, the reward is given in the SDK manager's callback; the object that
 * asked may be gone by then, so the callbacks hold weak references to it. The capacity buff and
 * the drifting point at the end do not take part in that flow.
 */
#include "game/foundation/PhysicsLayers.h"
#include "game/free/AdObjects.h"

#include "game/ads/ADButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "game/ads/ADButton.h"
#include "game/ads/SDKManager.h"
#include "game/foundation/DataContral.h"
#include "game/free/FreeControl.h"
#include "game/free/FreeVenom.h"
#include "game/ui/panels/CapacityPanel.h"
#include "game/ui/panels/MainPanel.h"
#include "game/ui/root/UIRoot.h"

namespace game {

using engine::Vec3;

namespace {
void SetActive(engine::Transform* t, bool on) {
    // Accepts a null node, so template children that were not found need no check by the callers,
    // and skips nodes already in the wanted state.
    if (t && t->GetGameObject().IsActiveSelf() != on) t->GetGameObject().SetActive(on);
}
bool IsPlayerLayer(engine::Component& other) { return other.GetGameObject().Layer() == PhysicsLayers::Player; }
MainPanel* Panel() { return UIRoot::Inst ? UIRoot::Inst->Get<MainPanel>() : nullptr; }
Vec3 UIPos(const engine::Transform& t) { return UIRoot::Inst ? UIRoot::Inst->GetUIPos(t.Position()) : Vec3(0); }
}  // namespace

// ---- WorldButton ----

void WorldButton::Update() {
    engine::Input* input = GetWorld().GetSystem<engine::Input>();
    if (!input) return;
    // The press is only remembered here. Whether it was a tap is decided on release, from the
    // distance between the two points.
    if (input->GetMouseButtonDown(0)) {
        m_Down = input->MousePosition();
        m_Pressing = true;
        return;
    }
    if (!input->GetMouseButtonUp(0) || !m_Pressing) return;
    // Cleared before the tests below, so a release that fails one of them does not leave the press
    // pending.
    m_Pressing = false;
    const engine::Vec2 at = input->MousePosition();
    // A press at (100, 100) released at (115, 120) has moved 25 pixels, just over the 24 allowed,
    // and is dropped as a drag.
    if (glm::length(at - m_Down) > TapSlop) return;
    // Buttons of the interface drawn over the scene take the tap first (the joystick's pad
    // does not count: it covers the whole field).
    engine::Camera* cam = engine::Camera::Main(GetWorld());
    if (!cam) return;
    const engine::Ray ray = cam->ScreenPointToRay(input->MousePositionBottomLeft());
    engine::RaycastHit hit;
    // The mask limits the cast to the button layer, so scenery in front of a plate does not block
    // it; the range is 500 units.
    if (!engine::PhysicsWorld::Of(GetWorld()).RayCast(ray.origin, ray.direction, hit, 500.0f, engine::Layers::Mask(PhysicsLayers::WorldButton)))
        return;
    // Every active button casts this same ray for itself. The hierarchy check makes only the one
    // that owns the hit collider react, so one tap does not press several.
    if (hit.collider && hit.collider->GetTransform().IsChildOf(GetTransform())) Click();
}

void WorldButton::Click() {
    if (interactable && GetGameObject().IsActiveInHierarchy()) onClick.Invoke();
}

// ---- ADOBJ ----

void ADOBJ::Awake() {
    engine::Transform& self = GetTransform();
    ADModel = self.Find("ADModel");
    Btn = self.Find("ADModel/Button");
    Btn_No = self.Find("ADModel/Button/Btn_No");
    Model = self.Find("Model");
    collider = GetGameObject().GetComponent<engine::BoxCollider>();
    EvtDispatcher::AddListener(Events::OnRewardADStateChange, EvtHandler::Of<&ADOBJ::RefreshState>(this));
    m_Listening = true;
}

void ADOBJ::Start() { Show(true); }

// A RefreshMap pickup reappears whenever its node is enabled. For the other kinds enabling changes
// nothing, so one that was taken stays hidden.
void ADOBJ::OnEnable() {
    if (adType == ADType::RefreshMap) Show(true);
}

void ADOBJ::OnDestroy() {
    if (m_Listening) EvtDispatcher::RemoveListener(Events::OnRewardADStateChange, EvtHandler::Of<&ADOBJ::RefreshState>(this));
    m_Listening = false;
    if (Btn) engine::Tweens::Kill(Btn);
}

// Caches the readiness that OnTriggerEnter tests, so the trigger and the Btn_No marker agree. A
// missing SDK manager counts as not ready.
void ADOBJ::RefreshState(EvtParams) {
    SDKManager* sdk = SDKManager::Inst();
    isADReady = sdk && sdk->IsRewardADReady();
    SetActive(Btn_No, !isADReady);
}

void ADOBJ::Show(bool OpenCollider) {
    State = true;
    SetActive(ADModel, true);
    SetActive(Model, true);
    if (Btn) {
        // Raises the plate again after Hide(true) has sunk it to z 0; without this a returning
        // pickup would show a pressed plate.
        Vec3 p = Btn->LocalPosition();
        p.z = 0.42f;
        Btn->SetLocalPosition(p);
    }
    if (collider) collider->SetEnabled(OpenCollider);
    RefreshState();
}

// The collider goes off at once, even when the models stay visible for the 0.5 s sinking
// animation, so the creature cannot take the pickup twice.
void ADOBJ::Hide(bool withAnimation) {
    State = false;
    if (collider) collider->SetEnabled(false);
    if (!withAnimation || !Btn) {
        SetActive(ADModel, false);
        SetActive(Model, false);
        return;
    }
    engine::Tweens::Kill(Btn);
    engine::WeakRef<ADOBJ> self(this);
    // The models are switched off only when the plate has finished sinking, otherwise the
    // animation would not be seen.
    engine::Tweens::LocalMoveZ(*Btn, 0.0f, 0.5f).OnComplete([self] {
        if (ADOBJ* ad = self.Get()) {
            SetActive(ad->ADModel, false);
            SetActive(ad->Model, false);
        }
    });
}

// Without an SDK manager the callback still runs, with false, so callers handle it like a video
// that earned nothing.
void ADOBJ::ShowRewardAD(const std::string& evtName, std::function<void(bool)> cb) {
    if (SDKManager* sdk = SDKManager::Inst()) sdk->ShowRewardAD(evtName, std::move(cb));
    else if (cb) cb(false);
}

// The kinds None and RefreshMap fall to the default case, so walking into them does nothing here.
void ADOBJ::OnTriggerEnter(engine::Component& other) {
    if (!IsPlayerLayer(other) || !isADReady) return;
    engine::WeakRef<ADOBJ> self(this);
    switch (adType) {
    case ADType::Resources:
        ShowRewardAD("Resources", [self](bool ok) {
            ADOBJ* ad = self.Get();
            if (!ad) return;
            if (ok) {
                ad->Hide(true);
                // The panel shows the money arriving from the pickup's screen position; without a
                // panel the amount is added directly, so the reward is not lost.
                if (MainPanel* panel = Panel()) panel->ShowMoney(UIPos(ad->GetTransform()), ADResourcesNum, false);
                else MainPanel::ChangeMoney(float(ADResourcesNum));
                // The weak reference is passed as a parameter, not captured: a coroutine keeps its
                // parameters in its own frame, while the captures would die with this temporary
                // lambda at the first wait.
                ad->StartRoutine([](engine::WeakRef<ADOBJ> back) -> engine::Routine {
                    co_await engine::WaitSeconds(ResourcesBack);
                    if (ADOBJ* a = back.Get()) a->Show(true);
                }(self));
            }
            ad->RefreshState();
        });
        break;
    case ADType::MaxCapacity:
        // No video is started here. The panel receives this pickup and takes over the offer.
        if (UIRoot::Inst)
            if (CapacityPanel* panel = UIRoot::Inst->Add<CapacityPanel>()) panel->Init(this);
        break;
    case ADType::SaveScale:
        ShowRewardAD("SaveScale", [self](bool ok) {
            if (ok && FreeControl::Inst) FreeControl::Inst->Level();
            if (ADOBJ* ad = self.Get()) ad->RefreshState();
        });
        break;
    default:
        break;
    }
}

// ---- stands ----

void BaseStand::Awake() {
    engine::Transform& self = GetTransform();
    ShowTra = self.Find("Show");
    UI = self.Find("UI");
    Model = self.Find("Model");
    if (engine::Transform* b = self.Find("UI/Root/ADButton")) ADButton = b->GetGameObject().GetComponent<WorldButton>();
    if (ADButton) ADButton->onClick.AddListener(this, &BaseStand::Pressed);
}

void BaseStand::OnDestroy() {
    if (ADButton) ADButton->onClick.RemoveListener(this, &BaseStand::Pressed);
    if (ShowTra) engine::Tweens::Kill(ShowTra);
    if (UI) engine::Tweens::Kill(UI);
}

// Resets both scales, because a stand disabled while the creature was near would otherwise come
// back with its button still raised.
void BaseStand::OnEnable() {
    if (ShowTra) ShowTra->SetLocalScale(Vec3(1));
    if (UI) UI->SetLocalScale(Vec3(HiddenScale));
}

// Running scale tweens are killed first, so a creature that leaves during the rise does not leave
// two tweens pulling towards different scales.
void BaseStand::ScaleTo(float show, float ui, float uiDelay) {
    if (ShowTra) {
        engine::Tweens::Kill(ShowTra);
        engine::Tweens::Scale(*ShowTra, show, 0.5f);
    }
    if (UI) {
        engine::Tweens::Kill(UI);
        engine::Tweens::Scale(*UI, ui, 0.5f).SetDelay(uiDelay);
    }
}

void BaseStand::OnTriggerEnter(engine::Component& other) {
    // The button starts to grow 0.25 s after the stand does; on leaving, both shrink together.
    if (IsPlayerLayer(other)) ScaleTo(1.2f, 1.0f, 0.25f);
}

void BaseStand::OnTriggerExit(engine::Component& other) {
    if (IsPlayerLayer(other)) ScaleTo(1.0f, HiddenScale, 0.0f);
}

void ADTip::Awake() {
    BaseStand::Awake();
    // The stand's plate is an ad button: it can be pressed only while a video is ready.
    if (ADButton) {
        engine::GameObject& plate = ADButton->GetGameObject();
        // The class name needs its namespace here, since the inherited member ADButton hides it.
        game::ADButton* ad = plate.GetComponent<game::ADButton>();
        if (!ad) ad = &plate.AddComponent<game::ADButton>();
        ad->OnReadyChange = [button = engine::WeakRef<WorldButton>(ADButton)](bool ready) {
            if (WorldButton* b = button.Get()) b->interactable = ready;
        };
        // Called after the callback is set, so a readiness reported by this check already reaches
        // the button.
        ad->ChackBtnState();
    }
    if (adType == ADType::SaveScale) GetGameObject().SetActive(false);
}

const char* ADTip::EventName(ADType type) {
    switch (type) {
    case ADType::Resources: return "diamonds";
    case ADType::RefreshMap: return "cooling";
    case ADType::MaxCapacity: return "maxcapacity";
    case ADType::SaveScale: return "size";
    default: return "";
    }
}

void ADTip::ADButtonCB() {
    SDKManager* sdk = SDKManager::Inst();
    if (!sdk) return;
    engine::WeakRef<ADTip> self(this);
    // The kind is copied so that the reward can be chosen and paid even if the stand is gone; the
    // stand itself only supplies the screen position for the animation.
    const ADType kind = adType;
    sdk->ShowRewardAD(EventName(kind), [self, kind](bool ok) {
        if (!ok) return;
        if (kind == ADType::SaveScale) {
            if (FreeControl::Inst) FreeControl::Inst->Level();
        } else if (kind == ADType::Resources) {
            ADTip* tip = self.Get();
            MainPanel* panel = Panel();
            if (panel && tip) panel->ShowCurrency(UIPos(tip->GetTransform()), ResourcesNum);
            else MainPanel::ChangeCurrency(float(ResourcesNum));
        }
    });
}

void UI_3D::ButtonCB() {
    if (type != UI_3DType::NextLevel) return;
    WorldModel* world = DataContral::CurrentWorld();
    // With no world or model loaded the current index counts as 0, so the button then leads to map
    // 1 % MapCount. From the last index, MapCount - 1, the remainder gives 0.
    const int current = world && world->FreeModel ? world->FreeModel->CurrentIndex() : 0;
    if (MainPanel* panel = Panel()) panel->ToPlayScene((current + 1) % FreeControl::MapCount);
}

// ---- CapacityBuff ----

CapacityBuff::CapacityBuff() {
    Name = ICapacityReward::BuffName;
    duration = ICapacityReward::BuffSeconds;
}

void CapacityBuff::Start() {
    BaseBuff::Start();
    // The free-world panel's badge (CapacityBuffImg) and its clock follow the buff through
    // the buff manager by themselves (FreePanel::RefreshBuff).
    if (FreeVenom::Inst) FreeVenom::Inst->RefreshCapacity();
}

void CapacityBuff::Update(float time) { BaseBuff::Update(time); }

void CapacityBuff::End() {
    // The base class ends the buff before the creature refreshes its capacity. Both singletons are
    // tested because the buff can end when either is absent.
    BaseBuff::End();
    if (FreeVenom::Inst) FreeVenom::Inst->RefreshCapacity();
    if (FreeControl::Inst) FreeControl::Inst->HideAD_Capacity();
}

// ---- RandomMovePoint ----

void RandomMovePoint::OnEnable() { Next(); }

// Killing the tween breaks the chain of moves, as the next one is started only from a completed
// one; OnEnable starts a new chain.
void RandomMovePoint::OnDisable() { engine::Tweens::Kill(&GetTransform()); }

void RandomMovePoint::OnDestroy() { engine::Tweens::Kill(&GetTransform()); }

void RandomMovePoint::Next() {
    engine::Random& random = GetWorld().GetRandom();
    // The axes are drawn separately around the parent's origin, not the current spot, so a Value
    // of 5 gives a cube 10 units wide. The time does not depend on the distance, so the speed
    // varies from move to move.
    const Vec3 to(random.Range(-Value, Value), random.Range(-Value, Value), random.Range(-Value, Value));
    engine::WeakRef<RandomMovePoint> self(this);
    engine::Tweens::LocalMove(GetTransform(), to, random.Range(1.0f, 2.0f)).SetEase(engine::Ease::Linear).OnComplete([self] {
        if (RandomMovePoint* p = self.Get(); p && p->IsActiveAndEnabled()) p->Next();
    });
}

}  // namespace game
