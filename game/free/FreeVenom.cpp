/*
 * Runs the player's creature: joystick values become velocity, people in reach are caught one at a
 * time, pickups become money, and areas and locks are served by timed routines. Awake claims the
 * shared pointers and finds the child nodes, Start connects the joystick, and Init must follow
 * before input has an effect. A catch passes from EnterAttackRange to FinishAttack, which stores
 * the person in the free model and lets ChackRange look for the next one. The load is read from
 * the free model whenever it is needed, so code that changes the carried list has to call
 * RefreshCapacity to bring the text and the arrow target up to date.
 */
#include "game/foundation/PhysicsLayers.h"
#include "game/free/FreeVenom.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/render/WorldText.h"
#include "game/free/FixedText.h"
#include "game/foundation/Const.h"
#include "game/foundation/DataContral.h"
#include "game/foundation/Events.h"
#include "game/foundation/EvtDispatcher.h"
#include "game/foundation/FreeModel.h"
#include "game/free/AI.h"
#include "game/free/BuffMgr.h"
#include "game/free/DiamondObj.h"
#include "game/free/Areas.h"
#include "game/free/FreeControl.h"
#include "game/free/LookAtArrow.h"
#include "game/free/Unlock.h"
#include "game/free/VenomBase.h"
#include "game/fx/Click.h"
#include "game/fx/EffectPools.h"
#include "game/tentacles/AttackTentacle.h"
#include "game/ui/panels/MainPanel.h"
#include "game/ui/root/UIRoot.h"

#include <algorithm>
#include <cmath>

namespace game {

using engine::Vec3;

namespace {

// Looked up at each use and not cached, so a change of the current world is picked up. Null
// without a world, which callers must check.
FreeModel* Free() {
    WorldModel* world = DataContral::CurrentWorld();
    return world ? world->FreeModel.get() : nullptr;
}

MainPanel* Panel() { return UIRoot::Inst ? UIRoot::Inst->Get<MainPanel>() : nullptr; }

// v is a change, not a new total: paying a lock passes a negative amount. The static call keeps
// the balance right when no main panel exists.
void AddMoney(float v) {
    if (MainPanel* p = Panel()) p->SetMoney(v);
    else MainPanel::ChangeMoney(v);
}
void AddCurrency(float v) {
    if (MainPanel* p = Panel()) p->SetCurrency(v);
    else MainPanel::ChangeCurrency(v);
}

}  // namespace

void FreeVenom::Awake() {
    AttackVenom::Awake();
    Inst = this;
    // IBulletTarget has an Inst of its own, separate from FreeVenom::Inst, so both are set here
    // and both released in OnDestroy.
    IBulletTarget::Inst = this;
    engine::Transform& self = GetTransform();
    ShowRande = self.Find("ShowRande");
    Arrow = self.Find("Arrow");
    if (engine::Transform* t = self.Find("Trigger")) Trigger = t->GetGameObject().GetComponent<engine::SphereCollider>();
    if (ShowRande) {
        ShowRande->SetLocalScale(Vec3(Const::MaxDistance));
        ShowRande->GetGameObject().SetActive(false);
    }
    if (Trigger) Trigger->SetRadius(TriggerRadius);
    IsPause = true;
    // ChackRange clears and refills this list, and clearing keeps the memory, so up to 16 hits
    // need no new allocation.
    m_Overlaps.reserve(16);
}

void FreeVenom::Start() {
    rigidbody = GetComponent<engine::Rigidbody>();
    // Held weakly because the joystick belongs to the scene and may be destroyed before the
    // creature. OnDestroy then has nothing to unsubscribe from.
    joystick = engine::WeakRef<engine::ui::Joystick>(GetWorld().FindObjectOfType<engine::ui::Joystick>());
    if (engine::ui::Joystick* stick = joystick.Get()) stick->onValueChanged.AddListener(this, &FreeVenom::OnJoystick);
    else engine::Log::Warning("FreeVenom: the scene has no joystick; the creature cannot be steered");
}

void FreeVenom::OnDestroy() {
    if (engine::ui::Joystick* stick = joystick.Get()) stick->onValueChanged.RemoveListener(this, &FreeVenom::OnJoystick);
    AttackVenom::OnDestroy();
    // Cleared only if still ours: the creature of a newly entered map may already have put itself
    // here.
    if (Inst == this) Inst = nullptr;
    if (IBulletTarget::Inst == this) IBulletTarget::Inst = nullptr;
}

// Reads NextLevel and venomBase from FreeControl, so that must have found its parts before this
// runs. If neither is there, the target is null and the arrow stays hidden.
void FreeVenom::Init() {
    BaseVenom::Init();
    FreeModel* free = Free();
    FreeControl* control = FreeControl::Inst;
    // On a finished map the arrow points at the next-map sign and stays shown; otherwise at
    // the nest, shown while the creature is full.
    if (free && free->HasFinishLevel() && control && control->NextLevel)
        SetArrowTarget(control->NextLevel, [] { return true; });
    else
        SetArrowTarget(control && control->venomBase ? &control->venomBase->GetTransform() : nullptr,
                       [] { return FreeVenom::Inst && FreeVenom::Inst->IsFull(); });
    RefreshCapacity();
    IsPause = false;
}

// The body's starting number grows with both upgrades: levels 3 and 2 give 5 x OnceUpNum.
int FreeVenom::GetInitNum() {
    WorldModel* world = DataContral::CurrentWorld();
    return world ? (world->Attack.LV() + world->Capacity.LV()) * Const::OnceUpNum : 0;
}

void FreeVenom::OnJoystick(engine::Vec2 v) {
    if (IsPause || !rigidbody) return;
    // A released stick must stop the body here, since velocity otherwise persists. It also has no
    // direction from which LookRotation could build a facing.
    if (glm::length(v) == 0.0f) {
        rigidbody->SetVelocity(Vec3(0));
        rigidbody->SetAngularVelocity(Vec3(0));
        return;
    }
    const float dt = GetWorld().GetTime().fixedDeltaTime;
    // The step length is a factor of the speed: 300 x 0.02 s gives 6 m/s at full tilt. A different
    // fixed step would therefore change how fast the creature walks.
    rigidbody->SetVelocity(Vec3(v.x, 0, v.y) * float(Speed) * dt);
    const engine::Quat from = GetTransform().Rotation();
    const engine::Quat to = engine::math::LookRotation(Vec3(v.x, 0, v.y));
    // Mixes in a quarter of the wanted facing per joystick value, so the body turns smoothly.
    // Mixing component by component shortens the quaternion, hence the normalize before it is used
    // as a rotation.
    engine::Quat blended(glm::mix(from.w, to.w, 0.25f), glm::mix(from.x, to.x, 0.25f), glm::mix(from.y, to.y, 0.25f),
                         glm::mix(from.z, to.z, 0.25f));
    GetTransform().SetRotation(glm::normalize(blended));
}

// The arrow is polled because its condition can change without a call into this class, for example
// when the capacity buff runs out and the creature is suddenly full.
void FreeVenom::Update() {
    if (!IsInit) return;
    // The body rides at its height above the flat ground of the map.
    RefreshArrow();
}

// Only free space is tested, not the size of the person. With capacity 10 and load 9 there is 1
// free, so a person of 3 is still caught and the load becomes 12.
void FreeVenom::EnterAttackRange(Attacked* ai) {
    if (IsAttack || FreeSpace() <= 0 || !Attack || !ai) return;
    Attack->GetGameObject().SetActive(true);
    IsAttack = true;
    Attack->Attack(ai, Wide());
    if (ShowRande) ShowRande->GetGameObject().SetActive(true);
}

// A null attacked means nobody was caught: the ring is hidden and the search goes on. The base
// call stays ahead of ChackRange, because EnterAttackRange refuses everyone while IsAttack is set
// and nothing in this body clears it.
void FreeVenom::FinishAttack(Attacked* attacked) {
    AttackVenom::FinishAttack(attacked);
    if (ShowRande) ShowRande->GetGameObject().SetActive(false);
    if (attacked) {
        // The boss counts as an eaten person, but it is not carried and makes no eating
        // sound: it bursts into pickups (its EndCaptured).
        if (FreeControl::Inst) FreeControl::Inst->AddAINum();
        auto* ai = dynamic_cast<AI*>(attacked);
        if (ai && !dynamic_cast<FreeBoss*>(attacked)) {
            SFX::ShowSound("EatPerson");
            // The person's data enters the carried list before RefreshCapacity, so the text, the
            // full check and the arrow already count this catch.
            if (FreeModel* free = Free()) free->AddAI(ai->Data);
            ai->DestroySelf();
            RefreshCapacity();
            if (UIRoot::Inst && UIRoot::Inst->Root && Tip) {
                if (engine::Transform* tip = VFX::GetResources("MeatTip", &UIRoot::Inst->Root->GetTransform())) {
                    if (engine::Transform* text = tip->Find("Tip/Text"))
                        if (auto* label = text->GetGameObject().GetComponent<engine::ui::Text>())
                            label->SetText(FixedText("+{}", ai->Data.MeatNum));
                    tip->SetLocalScale(Vec3(1));
                    // Half a unit to the right of and below Tip, along Tip's own axes, then
                    // converted to a canvas position because the label lives under the UI root.
                    const Vec3 at = Tip->Position() + Tip->Right() * 0.5f - Tip->Up() * 0.5f;
                    const Vec3 ui = UIRoot::Inst->GetUIPos(at);
                    if (auto* rect = tip->GetGameObject().GetComponent<engine::ui::RectTransform>())
                        rect->SetCanvasPosition(engine::Vec2(ui.x, ui.y));
                }
            }
        }
    }
    // Someone already standing in range causes no new enter event, so the next catch has to be
    // looked for here.
    if (!IsPause) ChackRange();
}

// Takes the last usable hit of the query, which need not be the nearest. It stops after one
// candidate even if EnterAttackRange refuses, because the reasons for refusing (busy, full, no
// arm) would hold for the others too.
void FreeVenom::ChackRange() {
    const Vec3 p = GetTransform().Position();
    m_Overlaps.clear();
    // The centre is put at height 0, where the people stand, so the creature's own height does not
    // shrink its reach.
    engine::PhysicsWorld::Of(GetWorld()).SphereOverlap(Vec3(p.x, 0, p.z), RangeRadius, m_Overlaps,
                                                       engine::Layers::Mask(PhysicsLayers::People));
    for (auto it = m_Overlaps.rbegin(); it != m_Overlaps.rend(); ++it) {
        Attacked* ai = (*it)->GetComponentInParent<Attacked>();
        if (!ai || !ai->GetGameObject().IsActiveInHierarchy() || ai->IsCaptured) continue;
        EnterAttackRange(ai);
        return;
    }
}

// 30 hp against an attack value of 10 takes 3. Without a world, or with an attack of 0, the result
// is 0 and no division takes place.
float FreeVenom::GetAttackTime(float hp) {
    WorldModel* world = DataContral::CurrentWorld();
    const float attack = world ? world->Attack.Value() : 0.0f;
    return attack > 0 ? hp / attack : 0.0f;
}

// Measured on the ground plane only. The limit of 3.9 lies beyond the search radius of 2.925, so a
// person caught at the edge is not lost at once: offsets of 3 and 2 (3.61) still hold, 3 and 3
// (4.24) do not.
bool FreeVenom::IsLose(engine::Transform& target) {
    const Vec3 a = target.Position(), b = GetTransform().Position();
    return std::hypot(a.x - b.x, a.z - b.z) > LoseDistance;
}

void FreeVenom::AdjustNum(int num) {
    if (num < 0) Hurt();
    BaseVenom::AdjustNum(num);
}

void FreeVenom::OnNumRefresh(bool isInit) {
    BaseVenom::OnNumRefresh(isInit);
    // The number over the head shows the load against the capacity.
    if (TipNum && IsInit) TipNum->SetText(FixedText("{}/{}", MeatNum(), Capacity()));
}

namespace {
// The colour of a renderer's own material tweened to `to`.
engine::Tween TintTo(engine::MeshRenderer& r, const engine::Color& to, float time, engine::Ease ease) {
    // The tween can outlive the renderer, so getter and setter go through a weak reference.
    // SetTarget below ties the tween to the renderer, which is how Kill in Hurt finds it.
    engine::WeakRef<engine::MeshRenderer> ref(&r);
    return engine::Tweens::To<engine::Color>(
               [ref] { return ref.Get() ? ref.Get()->GetMaterial().GetColor() : engine::Color(0, 0, 0, 0); },
               [ref](engine::Color c) {
                   if (ref.Get()) ref.Get()->GetMaterial().SetColor(c);
               },
               to, time)
        .SetEase(ease)
        .SetLink(r)
        .SetTarget(&r);
}
}  // namespace

// Flashes the number's backing red for 0.1 s and back to blue in 0.15 s. A running flash is killed
// and the blue restored first, so quick hits never leave two tweens fighting over one colour.
void FreeVenom::Hurt() {
    auto* sprite = Tip ? Tip->GetGameObject().GetComponentInChildren<engine::MeshRenderer>() : nullptr;
    if (!sprite) return;
    engine::Tweens::Kill(sprite);
    sprite->GetMaterial().SetColor(engine::Color(0.0431f, 0.6274f, 1, 1));
    engine::WeakRef<engine::MeshRenderer> ref(sprite);
    TintTo(*sprite, engine::Color(1, 0, 0, 1), 0.1f, engine::Ease::OutCubic).OnComplete([ref] {
        if (engine::MeshRenderer* r = ref.Get()) TintTo(*r, engine::Color(0.0431f, 0.6274f, 1, 1), 0.15f, engine::Ease::InCubic);
    });
}

int FreeVenom::Capacity() const {
    if (BuffMgr::Inst().HasBuff("CapacityBuff")) return int(BuffCapacity);
    WorldModel* world = DataContral::CurrentWorld();
    return world ? int(world->Capacity.Value()) : 0;
}

int FreeVenom::MeatNum() const {
    FreeModel* free = Free();
    return free ? free->AllMeatNum() : 0;
}

// Call this after each change of load or capacity. OnVenomFull is raised on every call while full,
// not just when the creature becomes full, so listeners must cope with repeats.
void FreeVenom::RefreshCapacity() {
    if (TipNum && IsInit) TipNum->SetText(FixedText("{}/{}", MeatNum(), Capacity()));
    FreeModel* free = Free();
    FreeControl* control = FreeControl::Inst;
    if (free && free->HasFinishLevel() && control && control->NextLevel) {
        // Covers a map finished during play; Init handles one that was finished on entry. The
        // comparison avoids setting the same target again on later calls.
        if (m_ArrowTarget.Get() != &control->NextLevel->GetGameObject())
            SetArrowTarget(control->NextLevel, [] { return true; });
    }
    RefreshArrow();
    if (IsFull()) EvtDispatcher::Trigger(Events::OnVenomFull);
}

// The target is held weakly, so the arrow hides by itself once the target is destroyed. state is
// called every frame from Update: keep it cheap, and let it capture nothing that can die before it
// is replaced.
void FreeVenom::SetArrowTarget(engine::Transform* tra, std::function<bool()> state) {
    m_ArrowTarget = tra ? engine::WeakRef<engine::GameObject>(tra->GetGameObject()) : engine::WeakRef<engine::GameObject>();
    m_ArrowState = std::move(state);
    if (Arrow)
        if (auto* look = Arrow->GetGameObject().GetComponent<LookAtArrow>()) look->SetTarget(tra);
    RefreshArrow();
}

void FreeVenom::RefreshArrow() {
    if (!Arrow) return;
    const bool show = m_ArrowTarget.Get() && m_ArrowState && m_ArrowState();
    if (Arrow->GetGameObject().IsActiveSelf() != show) Arrow->GetGameObject().SetActive(show);
}

// OnJoystick ignores input while paused, even a released stick, so the last velocity would carry
// the body on if it were not cleared here.
void FreeVenom::StopInput() {
    IsPause = true;
    if (rigidbody) {
        rigidbody->SetVelocity(Vec3(0));
        rigidbody->SetAngularVelocity(Vec3(0));
    }
}

void FreeVenom::RestoreInput() { IsPause = false; }

// The effect is placed from Head before the object is switched off, and it is not requested as a
// child of the creature, which is about to become inactive.
void FreeVenom::Death() {
    Pause();
    if (Attack) Attack->Stop();
    if (Head)
        if (engine::Transform* fx = VFX::GetResources("Death")) fx->SetPosition(Head->Position());
    GetGameObject().SetActive(false);
}

void FreeVenom::OnTriggerEnter(engine::Component& other) {
    engine::GameObject& obj = other.GetGameObject();
    if (obj.Layer() != PhysicsLayers::Target || !obj.IsActiveInHierarchy()) return;
    // Switched off before paying, so a second contact with the same pickup fails the active check
    // above and it pays only once.
    obj.SetActive(false);
    auto* pickup = obj.GetComponent<DiamondObj>();
    if (!pickup) pickup = obj.GetComponentInParent<DiamondObj>();
    const Vec3 ui = UIRoot::Inst ? UIRoot::Inst->GetUIPos(GetTransform().Position()) : Vec3(0);
    // The names cross over here: a Money pickup raises the currency balance, while anything else,
    // including an object without a DiamondObj, raises the money balance.
    if (pickup && pickup->CurrencyType == Currency::Money) {
        AddCurrency(10);
        if (MainPanel* p = Panel()) p->ShowCurrencyTra(ui);
    } else {
        AddMoney(10);
        if (MainPanel* p = Panel()) p->ShowMoneyTra(ui);
    }
    SFX::ShowSound("EatDiamond");
}

// One stay is served at a time: both routines are stopped before a new one starts. Other collision
// types start nothing.
void FreeVenom::TriggerEnter(Click* click) {
    if (!click) return;
    StopRoutine(iReleaseResources);
    StopRoutine(iTriggerCB);
    switch (click->m_CollisionType) {
    case CollisionType::Unlock:
        if (auto* unlock = dynamic_cast<Unlock*>(click))
            iReleaseResources = StartRoutine(IReleaseResources(engine::WeakRef<Unlock>(unlock)));
        break;
    case CollisionType::MeatArea:
        iTriggerCB = StartRoutine(IGetMeat(engine::WeakRef<Click>(click)));
        break;
    default:
        break;
    }
}

// Stops further payments and collecting, but diamonds already in flight still land, as their
// tweens do not belong to the routine.
void FreeVenom::TriggerExit() {
    StopRoutine(iReleaseResources);
    StopRoutine(iTriggerCB);
}

// Keeps running on an empty area, checking each frame, so items that arrive while the creature
// stands there are taken too. The area is fetched again each round because it may be destroyed
// during a wait.
engine::Routine FreeVenom::IGetMeat(engine::WeakRef<Click> click) {
    co_await engine::WaitSeconds(0.1f);
    for (;;) {
        auto* area = dynamic_cast<BaseArea*>(click.Get());
        if (!area) co_return;
        if (area->Remove()) co_await engine::WaitSeconds(CollectSeconds);
        else co_await engine::NextFrame();
    }
}

engine::Routine FreeVenom::IReleaseResources(engine::WeakRef<Unlock> unlockRef) {
    // Walking across a lock costs nothing until a second has passed. The wait also outlasts the
    // 0.5 s flight, so on a return SaveNum already includes the diamonds thrown earlier.
    co_await engine::WaitSeconds(1.0f);
    Unlock* unlock = unlockRef.Get();
    WorldModel* world = DataContral::CurrentWorld();
    if (!unlock || !world) co_return;
    // Fixed once per stay, because SaveNum lags behind the diamonds in flight. With 23 money and
    // 40 still owed, 23 is paid: four objects of 5, then one of 3.
    int num = std::min(int(world->Money()), unlock->NeedNum() - unlock->SaveNum());
    if (num <= 0) co_return;
    const int count = num / 5;
    for (int i = 0; i < count; ++i) {
        if (!(unlock = unlockRef.Get())) co_return;
        CreatObj(*unlock, 5);
        num -= 5;
        co_await engine::WaitSeconds(0.03f);
    }
    if (num > 0)
        if ((unlock = unlockRef.Get())) CreatObj(*unlock, num);
}

// Money is taken at launch, but the lock is credited on landing. If no flying object is available,
// the lock is credited at once.
void FreeVenom::CreatObj(Unlock& unlock, int num) {
    engine::Transform* obj = VFX::GetResources("FlyDiamond");
    AddMoney(-float(num));
    if (!obj) {
        unlock.SetValue(num);
        return;
    }
    engine::Random& random = GetWorld().GetRandom();
    const Vec3 head = Head ? Head->Position() : GetTransform().Position();
    const Vec3 goal = unlock.PregressTra ? unlock.PregressTra->Position() : unlock.GetTransform().Position();
    const float t = random.Range(0.3f, 0.8f);
    // The bend lies 30 to 80 percent of the way along and is shifted at random, so a stream of
    // diamonds spreads out instead of following one line.
    const Vec3 p1 = glm::mix(head, goal, t) + Vec3(random.Range(-1.5f, 1.5f), random.Range(1.0f, 2.0f), random.Range(-1.5f, 1.5f));
    const Vec3 p2 = goal + Vec3(0, -0.5f, 0);
    obj->SetPosition(head);
    const Vec3 path[] = {p1, p2};
    engine::WeakRef<Unlock> ref(&unlock);
    engine::WeakRef<engine::GameObject> flying(obj->GetGameObject());
    engine::Tweens::Path(*obj, path, 0.5f).SetEase(engine::Ease::Linear).OnComplete([ref, num, flying] {
        if (Unlock* u = ref.Get()) u->SetValue(num);
        if (engine::GameObject* f = flying.Get()) VFX::RemoveResources(&f->GetTransform());
    });
}

}  // namespace game
