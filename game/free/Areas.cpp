/*
 * Keeps the stacks of diamond pieces in the free world and mirrors each stack's size into the
 * saved world data. A new piece comes from the effect pool, travels by the subclass's own route,
 * joins the stack and flies to its slot; a removed one flies to the creature's head, and its price
 * is paid on arrival. Each change of the stack goes through the virtual ChackCapacity, which saves
 * the count and, for the diamond machine's area, also switches the machine. Init rebuilds the
 * stack from the saved count without animation.
 */
#include "game/free/Areas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/foundation/Const.h"
#include "game/foundation/DataContral.h"
#include "game/free/FreeVenom.h"
#include "game/free/Machines.h"
#include "game/fx/EffectPools.h"
#include "game/ui/panels/MainPanel.h"
#include "game/ui/root/UIRoot.h"

namespace game {

using engine::Vec3;

namespace {
// Points straight into the saved data, so writing through it changes the save. It is null while no
// world is loaded; the areas then read 0 and drop their writes.
int* SavedAreaNum(size_t index) {
    WorldModel* world = DataContral::CurrentWorld();
    return world && world->Info ? &world->Info->DiamondAreaNum[index] : nullptr;
}
}  // namespace

void BaseArea::Awake() {
    Click::Awake();
    StartPoint = GetTransform().Find("StartPoint");
    if (engine::Transform* c = GetTransform().Find("CreatPoint")) CreatPoint = c->Position();
    else CreatPoint = GetTransform().Position();
    Meats.clear();
}

void BaseArea::OnDestroy() {
    for (engine::Transform* t : Meats) engine::Tweens::Kill(t);
    // Cleared without ChackCapacity, so the saved count survives for the next Init.
    Meats.clear();
}

void BaseArea::Init() {
    // The count is read once before the loop, because every piece added writes the growing stack
    // size back: with 5 saved, the save passes through 1, 2, 3, 4 and 5 again.
    int n = SaveNum();
    if (RepairSaved(n)) SaveNum(n);
    for (int i = 0; i < n; ++i) CreatMeat(true);
}

// Fills rows of 4 along x, then 4 rows along negative z, then a new layer above each 16 pieces.
// Index 21 lies at x step 1, z step -1, layer 1.
Vec3 BaseArea::TargetPos(int index) const {
    const Vec3 start = StartPoint ? StartPoint->Position() : GetTransform().Position();
    return start + Vec3(float(index % 4) * Step, float(index / 16) * Layer, -float((index / 4) % 4) * Step);
}

void BaseArea::CreatMeat(bool isInit) {
    engine::Transform* item = VFX::GetResources("Diamond");
    if (!item) return;
    item->SetLocalScale(Vec3(1));
    item->SetPosition(CreatPoint);
    if (isInit) {
        AddFast(*item);
        return;
    }
    engine::WeakRef<BaseArea> self(this);
    engine::WeakRef<engine::GameObject> ref(item->GetGameObject());
    // A travelling piece is not in the stack yet, so it is neither counted nor saved until Add
    // runs at the end of its route.
    CreatMove(*item, [self, ref] {
        BaseArea* area = self.Get();
        engine::GameObject* obj = ref.Get();
        if (area && obj) area->Add(obj->GetTransform());
    });
}

void BaseArea::AddFast(engine::Transform& tra) {
    Meats.push_back(&tra);
    ChackCapacity();
    tra.SetPosition(TargetPos(Num() - 1));
}

void BaseArea::Add(engine::Transform& tra) {
    // The piece is pushed first, so the capacity check sees the new count and Num() - 1 is its own
    // slot.
    Meats.push_back(&tra);
    ChackCapacity();
    AddMove(tra, Num() - 1);
}

void BaseArea::AddMove(engine::Transform& tra, int index) {
    engine::Tweens::Kill(&tra);
    tra.SetRotation(engine::Quat(1, 0, 0, 0));
    const Vec3 start = tra.Position(), goal = TargetPos(index);
    // The middle point lies 3 units above the halfway mark, which makes the piece hop: from (0, 0,
    // 0) to (2, 0, 0) it passes (1, 3, 0).
    const Vec3 path[] = {start + (goal - start) * 0.5f + Vec3(0, 3, 0), goal};
    engine::Tweens::Path(tra, path, 0.5f).SetTarget(&tra);
}

engine::Transform* BaseArea::Remove() {
    if (Meats.empty()) return nullptr;
    engine::Transform* item = Meats.back();
    Meats.pop_back();
    // The count drops as soon as the piece leaves, before its flight ends, so its slot can be
    // filled again at once.
    ChackCapacity();
    RemoveMove(*item);
    return item;
}

void BaseArea::RemoveMove(engine::Transform& tra) {
    engine::Tweens::Kill(&tra);
    // The shrinking takes 0.24 s against 0.25 s for the flight, so it is over before the
    // completion step sets the scale back to 1 for the piece's next use.
    engine::Tweens::Scale(tra, 0.01f, 0.24f).SetEase(engine::Ease::InQuint).SetTarget(&tra);
    FreeVenom* venom = FreeVenom::Inst;
    const Vec3 start = tra.Position();
    const Vec3 head = venom && venom->Head ? venom->Head->Position() : start;
    const Vec3 path[] = {start + (head - start) * 0.35f + Vec3(0, 2.5f, 0), head};
    engine::WeakRef<engine::GameObject> ref(tra.GetGameObject());
    engine::Tweens::Path(tra, path, 0.25f).SetEase(engine::Ease::Linear).SetTarget(&tra).OnComplete([ref] {
        engine::GameObject* obj = ref.Get();
        if (!obj) return;
        obj->GetTransform().SetLocalScale(Vec3(1));
        // The position is read before the piece returns to the pool, as the money animation starts
        // from it.
        const Vec3 at = obj->GetTransform().Position();
        VFX::RemoveResources(&obj->GetTransform());
        MainPanel* panel = UIRoot::Inst ? UIRoot::Inst->Get<MainPanel>() : nullptr;
        if (panel) {
            panel->SetMoney(float(Const::DiamondPrice));
            panel->ShowMoneyTra(UIRoot::Inst->GetUIPos(at));
        } else {
            MainPanel::ChangeMoney(float(Const::DiamondPrice));
        }
    });
}

void BaseArea::ChackCapacity() { SaveNum(Num()); }

void BaseArea::OnTriggerEnter(engine::Component& other) {
    if (FreeVenom::Inst && other.GetComponentInParent<FreeVenom>() == FreeVenom::Inst) FreeVenom::Inst->TriggerEnter(this);
}

void BaseArea::OnTriggerExit(engine::Component& other) {
    if (FreeVenom::Inst && other.GetComponentInParent<FreeVenom>() == FreeVenom::Inst) FreeVenom::Inst->TriggerExit();
}

// ---- MeatArea ----

void MeatArea::Awake() {
    BaseArea::Awake();
    MeatStock = 0;
}

int MeatArea::SaveNum() const {
    const int* n = SavedAreaNum(0);
    return n ? *n : 0;
}

void MeatArea::SaveNum(int v) {
    if (int* n = SavedAreaNum(0)) *n = v;
}

bool MeatArea::RepairSaved(int& n) const { return DataContral::RepairWorldNumber(SavedNumber::MeatStack, n, MaxNum()); }

// Carries the piece 3 units towards negative z in 1.1 s; the action given by CreatMeat then adds
// it to the stack.
void MeatArea::CreatMove(engine::Transform& obj, std::function<void()> action) {
    engine::Tweens::MoveZ(obj, CreatPoint.z - 3.0f, 1.1f).SetEase(engine::Ease::Linear).SetTarget(&obj).OnComplete(
        [action = std::move(action)] { action(); });
}

engine::Routine MeatArea::ICreatMeat() {
    for (;;) {
        // An empty stock is polled once per frame, so the loop picks up stock added later without
        // being restarted.
        if (MeatStock <= 0) {
            co_await engine::NextFrame();
            continue;
        }
        CreatMeat(false);
        MeatStock -= 1;
        co_await engine::WaitSeconds(ProduceSeconds);
    }
}

void MeatArea::StartWork() {
    // Stops the previous loop first; two running at once would draw on the same stock and double
    // the pace.
    StopRoutine(m_Work);
    m_Work = StartRoutine(ICreatMeat());
}

// ---- DiamondArea ----

void DiamondArea::Awake() {
    BaseArea::Awake();
    Machine = GetComponentInParent<DiamondMachine>();
}

int DiamondArea::SaveNum() const {
    const int* n = SavedAreaNum(1);
    return n ? *n : 0;
}

void DiamondArea::SaveNum(int v) {
    if (int* n = SavedAreaNum(1)) *n = v;
}

bool DiamondArea::RepairSaved(int& n) const { return DataContral::RepairWorldNumber(SavedNumber::DiamondStack, n, MaxNum()); }

void DiamondArea::ChackCapacity() {
    BaseArea::ChackCapacity();
    // The machine works only below Capacity: the piece that fills the last place stops it, and the
    // next removal lets it run again.
    if (Machine) Machine->SetWorkState(Num() < Capacity);
}

}  // namespace game
