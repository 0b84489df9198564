/*
 * Drives the map's machines, which start as locks and offer a service once paid for: a diamond
 * stock the creature empties into money, a room that opens the upgrade list, and a grinder that
 * turns carried people into meat. BaseMachine keeps payment and price per MachineIndex in the
 * world model and uses OnMachineUnlock to tell the other machines that one has opened. Awake finds
 * the child nodes and Init then sets the state, so they must run in that order. When the creature
 * steps in, the machine's own IReleaseResources starts, and it is stopped when the creature
 * leaves.
 */
#include "game/free/Machines.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/WorldText.h"
#include "engine/tween/Tweens.h"
#include "game/free/FixedText.h"
#include "game/foundation/DataContral.h"
#include "game/free/AI.h"
#include "game/free/Areas.h"
#include "game/free/FreeCameraControl.h"
#include "game/free/FreeVenom.h"
#include "game/free/panels/FreePanel.h"
#include "game/fx/EffectPools.h"
#include "game/ui/panels/MainPanel.h"
#include "game/ui/root/UIRoot.h"
#include "game/ui/widgets/FreeItemCom.h"

#include <algorithm>
#include <string>

namespace game {

using engine::Vec3;

namespace {
WorldModel* World() { return DataContral::CurrentWorld(); }
// A missing world or free model counts as the first map, so the diamond machine falls back to its
// display form and does not work on absent data.
bool IsFirstMap() {
    WorldModel* w = World();
    return !w || !w->FreeModel || w->FreeModel->CurrentIndex() <= 0;
}
void SetActive(engine::Transform* t, bool on) {
    if (t && t->GetGameObject().IsActiveSelf() != on) t->GetGameObject().SetActive(on);
}
// Searches upward, so a collider on a child of the creature counts too. Without the Inst check, an
// object with no FreeVenom above it would match a null Inst.
bool IsCreature(engine::Component& other) {
    return FreeVenom::Inst && other.GetComponentInParent<FreeVenom>() == FreeVenom::Inst;
}
}  // namespace

// ---- BaseMachine ----

void BaseMachine::Awake() {
    Unlock::Awake();
    Model = UnlockTra ? UnlockTra->Find("Model") : nullptr;
    UI = UnlockTra ? UnlockTra->Find("UI") : nullptr;
    // SaveNum and NeedNum index their arrays with this value unchecked, and -1 cast to size_t
    // would be a huge index. This is the one place that keeps it in range.
    if (MachineIndex < 0 || MachineIndex >= MachineCount) {
        engine::Log::Error("BaseMachine '{}': MachineIndex {} has no saved slot (0 to 2); using 0", GetGameObject().Name(),
                           MachineIndex);
        MachineIndex = 0;
    }
}

void BaseMachine::OnDestroy() {
    Listen(false);
    Unlock::OnDestroy();
}

// The flag keeps adding and removing in pairs, so Init, OnUnlock and OnDestroy can each call this
// without knowing the current state.
void BaseMachine::Listen(bool on) {
    if (on == m_Listening) return;
    m_Listening = on;
    if (on) EvtDispatcher::AddListener(Events::OnMachineUnlock, EvtHandler::Of<&BaseMachine::OnMachineUnlock>(this));
    else EvtDispatcher::RemoveListener(Events::OnMachineUnlock, EvtHandler::Of<&BaseMachine::OnMachineUnlock>(this));
}

void BaseMachine::OnMachineUnlock(EvtParams) { RefreshState(); }

// The repair has to come before Unlock::Init, which would otherwise set up the lock from an
// invalid sum. The corrected value is written back only if the repair reports a change.
void BaseMachine::Init() {
    // What was paid in is held to the price (or -1, paid off) before anything reads it.
    if (int paid = SaveNum(); DataContral::RepairWorldNumber(SavedNumber::MachinePaid, paid, NeedNum(),
                                                             "MachineUnlockNum/" + std::to_string(MachineIndex)))
        SaveNum(paid);
    Unlock::Init();
    // This kind makes FreeVenom::TriggerEnter start paying. OnUnlock resets it to None, so an
    // opened machine takes no more money.
    if (!IsUnlock()) m_CollisionType = CollisionType::Unlock;
    Listen(true);
}

void BaseMachine::RefreshState() {
    Unlock::RefreshState();
    // The machine's own trigger works only once unlocked, so a locked machine does not start its
    // service.
    if (engine::Collider* c = GetCollider()) c->SetEnabled(IsUnlock());
}

// Without a world both the paid sum and the price read as 0, and writes are dropped.
int BaseMachine::SaveNum() const {
    WorldModel* w = World();
    return w && w->Info ? w->Info->MachineUnlockNum[size_t(MachineIndex)] : 0;
}

void BaseMachine::SaveNum(int v) {
    if (WorldModel* w = World(); w && w->Info) w->Info->MachineUnlockNum[size_t(MachineIndex)] = v;
}

int BaseMachine::NeedNum() const {
    WorldModel* w = World();
    return w ? w->MachineUnlockNeedNum[size_t(MachineIndex)] : 0;
}

// The order matters: listening stops first so that the machine does not answer its own event, and
// the index is stored before the event so that listeners read the new one. The event goes last,
// when this machine is already open.
void BaseMachine::OnUnlock() {
    Listen(false);
    if (WorldModel* w = World(); w && w->Info) w->Info->MachineUnlockIndex = MachineIndex;
    Unlock::OnUnlock();
    m_CollisionType = CollisionType::None;
    EvtDispatcher::Trigger(Events::OnMachineUnlock);
}

void BaseMachine::OnTriggerEnter(engine::Component& other) {
    if (!IsCreature(other)) return;
    // The creature can enter with more than one collider. Stopping the old routine first keeps two
    // of them from serving at once.
    StopRoutine(iDoSomething);
    iDoSomething = StartRoutine(IReleaseResources());
    if (UI) {
        // The enter and leave tweens both scale UI, so the running one is killed before the other
        // starts.
        engine::Tweens::Kill(UI);
        engine::Tweens::Scale(*UI, 1.2f, 0.5f);
    }
    OnEnter();
}

void BaseMachine::OnTriggerExit(engine::Component& other) {
    if (!IsCreature(other)) return;
    StopRoutine(iDoSomething);
    if (UI) {
        engine::Tweens::Kill(UI);
        engine::Tweens::Scale(*UI, 1.0f, 0.5f);
    }
    OnExit();
}

// The default service ends after its wait and does nothing. A machine with work to do overrides
// it, and the virtual call in OnTriggerEnter picks that version.
engine::Routine BaseMachine::IReleaseResources() { co_await engine::WaitSeconds(1.0f); }

// ---- DiamondMachine ----

void DiamondMachine::Awake() {
    BaseMachine::Awake();
    WorldModel* w = World();
    diamondMachineModel = w ? w->DiamondMachineModel.get() : nullptr;
    DiamondCube = Model ? Model->Find("DiamondCube") : nullptr;
    WorkParticles.clear();
    // Inactive children are included, because the unlocked model may still be hidden at this
    // point.
    if (Model) Model->GetGameObject().GetComponentsInChildren(WorkParticles, true);
    if (UnlockTra) {
        if (engine::Transform* t = UnlockTra->Find("Canvas/FreeItemCom")) ItemCom = t->GetGameObject().GetComponent<FreeItemCom>();
        DiamondPro = UnlockTra->Find("Canvas/Capacity/Pro");
        if (engine::Transform* t = UnlockTra->Find("Canvas/Capacity/Num")) DiamondNum = t->GetGameObject().GetComponent<engine::WorldText>();
    }
    if (ItemCom) {
        if (w) ItemCom->Init(&w->DiamondMachine);
        ItemCom->GetGameObject().SetActive(false);
    }
    EvtDispatcher::AddListener(Events::OnDiamondAdd, EvtHandler::Of<&DiamondMachine::OnDiamondChange>(this));
    // No event has come yet, so the handler is called once by hand to give the text and the
    // animators their first state.
    OnDiamondChange({});
}

void DiamondMachine::OnDestroy() {
    EvtDispatcher::RemoveListener(Events::OnDiamondAdd, EvtHandler::Of<&DiamondMachine::OnDiamondChange>(this));
    BaseMachine::OnDestroy();
}

void DiamondMachine::Animators(std::vector<engine::Animator*>& out) const {
    out.clear();
    GetGameObject().GetComponentsInChildren(out, true);
}

// A full stock sets IsStart to false, so the machine visibly rests until there is room again.
void DiamondMachine::OnDiamondChange(EvtParams) {
    std::vector<engine::Animator*> animators;
    Animators(animators);
    const bool full = diamondMachineModel && diamondMachineModel->IsFull();
    for (engine::Animator* a : animators) a->SetBool("IsStart", !full);
    RefreshUI();
}

void DiamondMachine::RefreshUI() {
    if (!DiamondNum || !diamondMachineModel) return;
    // Whole units only: a stock of 12.9 out of 50 reads 12/50.
    DiamondNum->SetText(FixedText("{}/{}", int(diamondMachineModel->Num()), int(diamondMachineModel->MaxNum())));
}

void DiamondMachine::Update() {
    if (!DiamondPro || !diamondMachineModel) return;
    // A full stock shows exactly 1, whatever Progress returns. The floor of 0.001 below keeps the
    // bar's scale above zero, since a zero scale cannot be inverted.
    const float fill = diamondMachineModel->IsFull() ? 1.0f : std::clamp(diamondMachineModel->Progress(), 0.0f, 1.0f);
    Vec3 s = DiamondPro->LocalScale();
    s.x = std::max(fill, 0.001f);
    DiamondPro->SetLocalScale(s);
}

void DiamondMachine::Init() {
    if (IsFirstMap()) {
        // The first map's machine is a display: the stock does not fill there.
        m_Display = true;
        SetActive(LockTra, false);
        SetActive(UnlockTra, false);
        SetActive(ShowTra, true);
        if (engine::Collider* c = GetCollider()) c->SetEnabled(false);
        // Leaves before BaseMachine::Init, so the display neither repairs a saved payment nor
        // listens for unlocks, and with its collider off it cannot be entered.
        return;
    }
    BaseMachine::Init();
    if (IsUnlock()) StartAnimator();
}

void DiamondMachine::StartAnimator() {
    std::vector<engine::Animator*> animators;
    Animators(animators);
    for (engine::Animator* a : animators) a->SetBool("IsStart", true);
}

void DiamondMachine::OnUnlock() {
    BaseMachine::OnUnlock();
    StartAnimator();
}

void DiamondMachine::SetWorkState(bool v) {
    // Repeated calls with the same state end here, so the particles are not restarted each time.
    if (v == IsWork) return;
    IsWork = v;
    std::vector<engine::Animator*> animators;
    Animators(animators);
    for (engine::Animator* a : animators) a->SetFloat("Speed", v ? 1.0f : 0.0f);
    for (engine::ParticleSystem* p : WorkParticles) {
        if (v) p->Play();
        else p->Stop();
    }
}

void DiamondMachine::AnimatorEnd() { SetActive(DiamondCube, true); }

void DiamondMachine::OnEnter() { if (ItemCom) ItemCom->GetGameObject().SetActive(true); }
void DiamondMachine::OnExit() { if (ItemCom) ItemCom->GetGameObject().SetActive(false); }

// One take is a tenth of the maximum with the fraction cut off: 55 gives 5.
int DiamondMachine::Once() const { return diamondMachineModel ? int(diamondMachineModel->MaxNum() * 0.1f) : 0; }

engine::Routine DiamondMachine::IReleaseResources() {
    co_await engine::WaitSeconds(1.0f);
    // Read once per visit, so a larger maximum bought while standing here changes the size of a
    // take only on the next entry. With a maximum of 50, a full stock leaves in ten takes of 5,
    // about a second.
    const int once = Once();
    const Vec3 at = DiamondNum ? DiamondNum->GetTransform().Position() : GetTransform().Position();
    for (;;) {
        DiamondMachineModel* model = diamondMachineModel;
        // An empty stock does not end the routine. It checks again each frame, so new diamonds are
        // collected while the creature stays.
        if (!model || model->IsNull()) {
            co_await engine::NextFrame();
            continue;
        }
        // The last take is what is left: 3 in stock with takes of 5 gives 3. SetNum adds its
        // argument, hence the minus sign.
        const int take = std::min(once, int(model->Num()));
        model->SetNum(-take);
        MainPanel* panel = UIRoot::Inst ? UIRoot::Inst->Get<MainPanel>() : nullptr;
        if (panel) {
            panel->SetMoney(float(take));
            panel->ShowMoneyTra(UIRoot::Inst->GetUIPos(at));
        } else {
            MainPanel::ChangeMoney(float(take));
        }
        co_await engine::WaitSeconds(0.1f);
    }
}

// ---- GeneModificationRoom ----

void GeneModificationRoom::Awake() {
    BaseMachine::Awake();
    TargetPoint = UnlockTra ? UnlockTra->Find("TargetPoint") : nullptr;
}

// Runs once per entry, after a second's stay, so walking through does not open the list. The
// creature slides to TargetPoint but keeps its own height.
engine::Routine GeneModificationRoom::IReleaseResources() {
    co_await engine::WaitSeconds(1.0f);
    EvtDispatcher::Trigger(Events::OnShowFreeItemList);
    if (FreeCameraControl::Inst) FreeCameraControl::Inst->SwitchCamMode(FreeCameraType::Focus, 1.0f);
    if (FreeVenom* venom = FreeVenom::Inst; venom && TargetPoint) {
        const Vec3 p = TargetPoint->Position();
        engine::Tweens::Move(venom->GetTransform(), Vec3(p.x, venom->GetTransform().Position().y, p.z), 0.5f);
    }
    if (engine::Transform* canvas = GetTransform().Find("Canvas")) SetActive(canvas, false);
}

void GeneModificationRoom::OnExit() {
    // Restored on every exit, even if the routine was stopped before it hid the canvas; the helper
    // does nothing if it is already shown.
    if (engine::Transform* canvas = GetTransform().Find("Canvas")) SetActive(canvas, true);
    // The free-world panel's back button puts the list away and turns the camera back;
    // walking out does the same, so neither is left on the room.
    if (FreePanel* panel = UIRoot::Inst ? UIRoot::Inst->Get<FreePanel>() : nullptr) panel->HideItemLIst(false);
    else if (FreeCameraControl* cam = FreeCameraControl::Inst; cam && cam->m_CameraAnglePreset == FreeCameraType::Focus)
        cam->SwitchCamMode(FreeCameraType::Normal, 1.0f);
}

// ---- MeatGrinder ----

void MeatGrinder::Awake() {
    BaseMachine::Awake();
    if (UnlockTra) {
        // Stored as a world position, not as a node, so the grinder must not move after Awake. The
        // meat area sits on the child named "DiamondArea".
        if (engine::Transform* t = UnlockTra->Find("EnterPoint")) EnterPoint = t->Position();
        if (engine::Transform* t = UnlockTra->Find("DiamondArea")) meatArea = t->GetGameObject().GetComponent<MeatArea>();
    }
}

// The area is initialised even while locked, but its work starts only when unlocked: here for a
// machine opened earlier, in OnUnlock for one paid off now.
void MeatGrinder::Init() {
    BaseMachine::Init();
    if (!meatArea) return;
    meatArea->Init();
    if (IsUnlock()) meatArea->StartWork();
}

void MeatGrinder::OnUnlock() {
    BaseMachine::OnUnlock();
    if (meatArea) meatArea->StartWork();
}

// The person's own object is used again as the flying body: DestroySelf takes it out of play, then
// it is moved to the creature's head and switched back on.
void MeatGrinder::ShowPeopleDeath(AI& ai) {
    ai.DestroySelf();
    FreeVenom* venom = FreeVenom::Inst;
    engine::Transform& t = ai.GetTransform();
    const Vec3 start = venom && venom->Head ? venom->Head->Position() : t.Position();
    t.SetPosition(start);
    ai.GetGameObject().SetActive(true);
    // The bend is 35 percent of the way along, raised by 2.5. From (0, 2, 0) to an entry at (10,
    // 1, 0) it lies at (3.5, 4.15, 0), which gives a toss into the machine.
    const Vec3 path[] = {start + (EnterPoint - start) * 0.35f + Vec3(0, 2.5f, 0), EnterPoint};
    engine::WeakRef<engine::GameObject> person(ai.GetGameObject());
    engine::WeakRef<MeatArea> area(meatArea);
    const Vec3 goal = EnterPoint;
    // Copied now, because the callback runs half a second later, when the person may be gone. The
    // stock grows on landing, not at the throw.
    const int meat = ai.Data.MeatNum;
    engine::Tweens::Path(t, path, 0.5f).SetEase(engine::Ease::Linear).OnComplete([person, area, goal, meat] {
        if (engine::Transform* fx = VFX::GetResources("Crushing")) fx->SetPosition(goal);
        if (engine::GameObject* p = person.Get()) p->SetActive(false);
        if (MeatArea* a = area.Get()) a->AddMeatStock(meat);
    });
}

// ---- MachineAnimatorCB ----

void MachineAnimatorCB::Awake() { Machine = GetComponentInParent<DiamondMachine>(); }

// Reached by name from an animation through the "End" entry of AnimMethods. It passes the moment
// on to the machine above, which then shows its DiamondCube.
void MachineAnimatorCB::End() {
    if (Machine) Machine->AnimatorEnd();
}

}  // namespace game
