/*
 * Unloads the carried people when the creature enters the nest and turns each into currency. The
 * trigger callbacks start and stop one routine, IReleaseResources, which takes records off the
 * front of the free world's AIDataList and hands each to ShowPeopleDeath. That method flies a
 * throwaway copy to the goal and pays on landing. Flights don't depend on the routine, so a person
 * already in the air still pays after the creature leaves.
 */
#include "game/foundation/PhysicsLayers.h"
#include "game/free/VenomBase.h"

#include "engine/anim/Animator.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "game/foundation/DataContral.h"
#include "game/foundation/FreeModel.h"
#include "game/free/AI.h"
#include "game/free/FreeVenom.h"
#include "game/fx/EffectPools.h"
#include "game/ui/panels/MainPanel.h"
#include "game/ui/root/UIRoot.h"

namespace game {

using engine::Vec3;

void VenomBase::Awake() {
    Model = GetTransform().Find("Model");
    EnterPoint = GetTransform().Find("EnterPoint");
    animator = Model ? Model->GetGameObject().GetComponent<engine::Animator>() : nullptr;
}

// The layer test comes first and is cheap; the FreeVenom lookup goes through the parents, as the
// touching collider may sit on a child of the creature.
bool VenomBase::IsCreature(engine::Component& other) {
    return other.GetGameObject().Layer() == PhysicsLayers::Player && other.GetComponentInParent<FreeVenom>() != nullptr;
}

void VenomBase::SetPlay(bool on) {
    if (animator) animator->SetBool("IsPlay", on);
}

void VenomBase::OnTriggerEnter(engine::Component& other) {
    if (!IsCreature(other)) return;
    // A repeated enter restarts the routine rather than running two side by side, which would
    // drain the list at double speed. The 0.5 s wait starts over too.
    StopRoutine(iDoSomething);
    iDoSomething = StartRoutine(IReleaseResources());
}

void VenomBase::OnTriggerExit(engine::Component& other) {
    if (!IsCreature(other)) return;
    StopRoutine(iDoSomething);
    SetPlay(false);
}

engine::Routine VenomBase::IReleaseResources() {
    FreeVenom* venom = FreeVenom::Inst;
    if (venom && venom->MeatNum() > 0) SetPlay(true);
    co_await engine::WaitSeconds(0.5f);
    WorldModel* world = DataContral::CurrentWorld();
    FreeModel* free = world ? world->FreeModel.get() : nullptr;
    // The count is fixed once the wait is over, so people added during the unloading are not part
    // of this run. The empty check inside the loop covers a list that shrinks some other way
    // during the 0.1 s pauses.
    const size_t n = free ? free->AIDataList.size() : 0;
    for (size_t i = 0; i < n; ++i) {
        if (free->AIDataList.empty()) break;
        // Copied, not referenced: the record leaves the list on the next line, before it is used.
        const AIData data = free->AIDataList.front();
        free->RemoveFirstAI();
        ShowPeopleDeath(data);
        if (FreeVenom::Inst) FreeVenom::Inst->RefreshCapacity();
        co_await engine::WaitSeconds(0.1f);
    }
    SetPlay(false);
    iDoSomething = {};
}

void VenomBase::ShowPeopleDeath(const AIData& data) {
    const Vec3 goal = EnterPoint ? EnterPoint->Position() : GetTransform().Position();
    // Captures by value because it usually runs 0.5 s later, when data no longer exists. A person
    // of 3 meat pays 3 x 5 = 15, through the panel if there is one, otherwise directly.
    auto pay = [goal, meat = data.MeatNum] {
        SFX::ShowSound("EatBlack" + std::to_string(engine::World::Current()->GetRandom().Range(1, 4)));
        if (engine::Transform* fx = VFX::GetResources("Crushing")) fx->SetPosition(goal);
        MainPanel* panel = UIRoot::Inst ? UIRoot::Inst->Get<MainPanel>() : nullptr;
        if (panel) {
            panel->SetCurrency(float(meat * DiamondsPerMeat));
            panel->ShowCurrencyTra(UIRoot::Inst->GetUIPos(goal));
        } else {
            MainPanel::ChangeCurrency(float(meat * DiamondsPerMeat));
        }
    };
    const std::vector<std::string>& list = DataContral::Config.AIList;
    engine::GameObject* copy = nullptr;
    if (data.Index >= 0 && size_t(data.Index) < list.size())
        copy = engine::Resources::Global().Instantiate(list[size_t(data.Index)], &GetTransform());
    // The person has already left the list, so paying at once here keeps the load's worth from
    // being lost.
    if (!copy) {
        engine::Log::ErrorOnce("VenomBase:AIList", "VenomBase: no person template for AIList entry " + std::to_string(data.Index) +
                                                       "; the person is paid for without its flight");
        pay();
        return;
    }
    if (auto* collider = copy->GetComponent<engine::Collider>()) collider->SetEnabled(false);
    if (auto* nav = copy->GetComponent<engine::NavAgent>()) nav->SetEnabled(false);
    if (auto* agent = copy->GetComponent<AI>()) {
        agent->SetEnabled(false);  // a copy for show: it neither wanders nor flees
        agent->ShowDead();
    }
    FreeVenom* venom = FreeVenom::Inst;
    const Vec3 start = venom && venom->Head ? venom->Head->Position() : GetTransform().Position();
    copy->GetTransform().SetPosition(start);
    // The middle point lies 35% of the way and 2.5 higher, which makes an arc: from (0,0,0) to
    // (10,0,0) it passes (3.5,2.5,0).
    const Vec3 path[] = {start + (goal - start) * 0.35f + Vec3(0, 2.5f, 0), goal};
    engine::WeakRef<engine::GameObject> ref(*copy);
    engine::Tweens::Path(copy->GetTransform(), path, 0.5f).SetEase(engine::Ease::Linear).OnComplete([ref, pay] {
        pay();
        if (engine::GameObject* c = ref.Get()) c->GetWorld().Destroy(*c);
    });
}

}  // namespace game
