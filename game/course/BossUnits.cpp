#include "game/course/BossUnits.h"

#include "engine/anim/Animator.h"
#include "engine/assets/Material.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Ragdoll.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/tween/TweenSystem.h"
#include "game/course/BaseEnemy.h"
#include "game/course/BossLevel.h"
#include "game/course/CourseHost.h"
#include "game/foundation/Const.h"
#include "game/foundation/DataContral.h"
#include "game/foundation/SaveRecords.h"
#include "game/foundation/ToolManager.h"
#include "game/fx/EffectPools.h"

#include <cstdlib>
#include <string>

namespace game {

namespace {

constexpr engine::Color Black{0, 0, 0, 1};
const engine::Vec3 FlingOffset{0, 3, 3};  // up and back, from the soldier's position

engine::GameObject* ObjectAt(engine::Transform& root, std::string_view path) {
    engine::Transform* t = root.Find(path);
    return t ? &t->GetGameObject() : nullptr;
}

engine::WorldText* TextAt(engine::Transform& root, std::string_view path) {
    engine::Transform* t = root.Find(path);
    return t ? t->GetGameObject().GetComponent<engine::WorldText>() : nullptr;
}

void ShowNumber(const engine::WeakRef<engine::WorldText>& num, int value) {
    if (engine::WorldText* text = num.Get()) text->SetText(std::to_string(std::abs(value)));
}

// The hit reaction every punch shows, dead or alive: the "Hit" state from its start and the
// "Hit" trigger, and the hit effect above the unit.
void ShowHit(engine::Component& unit, const engine::WeakRef<engine::Animator>& animator, float effectHeight) {
    if (engine::Animator* a = animator.Get()) {
        a->Play("Hit", 0, 0.0f);
        a->SetTrigger("Hit");
    }
    if (engine::Transform* fx = VFX::GetResources("Aihit3.0"))
        fx->SetPosition(unit.GetTransform().Position() + engine::Vec3(0, effectHeight, 0));
}

// The model jolts back along its forward vector; a jolt still under way ends first.
void PunchModel(engine::World& world, const engine::WeakRef<engine::GameObject>& model, float distance, float time) {
    engine::GameObject* m = model.Get();
    if (!m) return;
    engine::Transform& t = m->GetTransform();
    engine::TweenSystem& tweens = engine::TweenSystem::Of(world);
    tweens.Complete(&t);
    tweens.PunchPosition(t, t.Forward() * distance, time, 10, 1.0f);
}

// Detaches a dead unit from its moving group: it stays where it is, under the boss level
// (the scene's root without one).
void StopWalking(engine::Transform& unit, BossLevel* level) {
    unit.SetParent(level ? &level->GetTransform() : nullptr, true);
}

void PayDiamonds(engine::Component& unit, int diamondNum) {
    if (engine::Transform* fx = VFX::GetResources("Diamond3.0")) fx->SetPosition(unit.GetTransform().Position() + engine::Vec3(0, 2, 0));
    ICoursePanels::ChangeMoney(float(diamondNum));
}

// A unit at the runner's line ends the level, once.
bool ReachedLine(engine::Component& unit, bool& isFinish) {
    if (isFinish || unit.GetTransform().Position().z > Const::BossLevelFinishZ) return false;
    isFinish = true;
    BossLevel::EndLevel(unit.GetComponentInParent<BossLevel>());
    return true;
}

}  // namespace

void FadeMeshColor(engine::MeshRenderer& renderer, const engine::Color& to, float seconds) {
    engine::WeakRef<engine::MeshRenderer> r(&renderer);
    engine::TweenSystem::Of(renderer.GetWorld())
        .To<engine::Color>([r, to] { return r.Get() ? r.Get()->GetMaterial().GetColor() : to; },
                           [r](const engine::Color& c) {
                               if (engine::MeshRenderer* m = r.Get()) m->GetMaterial().SetColor(c);
                           },
                           to, seconds)
        .SetLink(renderer);
}

// ---- MoveBoss ----

void MoveBoss::Init(int index, int hp) {
    engine::Transform& t = GetTransform();
    engine::Transform* models = t.Find("Models");
    Model = nullptr;
    if (!models) {
        engine::Log::Error("MoveBoss on \"{}\": no child \"Models\"; the boss has no model", GetGameObject().Name());
    } else {
        if (index < 0 || index >= models->ChildCount()) {
            engine::Log::Error("MoveBoss on \"{}\": boss model {} is not among its {} models; the last one is shown",
                               GetGameObject().Name(), index, models->ChildCount());
            index = std::clamp(index, 0, std::max(models->ChildCount() - 1, 0));
        }
        for (int i = 0; i < models->ChildCount(); ++i) models->GetChild(i)->GetGameObject().SetActive(i == index);
        if (engine::Transform* m = models->GetChild(index)) Model = &m->GetGameObject();
    }
    if (engine::GameObject* m = Model.Get()) {
        engine::Transform& mt = m->GetTransform();
        AttackTra = ObjectAt(mt, "Armature/mixamorig:Hips/mixamorig:Spine");
        animator = m->GetComponentInChildren<engine::Animator>(true);
        Num = TextAt(mt, "Num/Tip/Num");
    }
    Value = hp;
    RefreshUI();
    if (engine::Animator* a = animator.Get()) a->SetBool("IsMove", true);
}

void MoveBoss::RefreshUI() { ShowNumber(Num, Value); }

engine::Transform* MoveBoss::GetAttackTarget(float power) {
    (void)power;
    engine::GameObject* spine = AttackTra.Get();
    return spine ? &spine->GetTransform() : &GetTransform();
}

void MoveBoss::OnceAttack(engine::Transform* obj, float power) {
    (void)obj;
    ShowHit(*this, animator, EffectHeight);
    if (Value <= 0) return;  // already dead: the hit shows, nothing changes
    Value -= int(power);
    if (Value <= 0)
        Dead();
    else
        PunchModel(GetWorld(), Model, PunchDistance, PunchTime);
    RefreshUI();
}

void MoveBoss::Update() {
    if (m_Dead) return;
    ReachedLine(*this, IsFinish);
}

void MoveBoss::Dead() {
    m_Dead = true;
    BossLevel* level = GetComponentInParent<BossLevel>();
    StopWalking(GetTransform(), level);
    if (!IsFinish) {
        IsFinish = true;
        BossLevel::EndLevel(level);
    }
    if (engine::Animator* a = animator.Get()) a->SetBool("IsDeath", true);
    engine::TweenSystem& tweens = engine::TweenSystem::Of(GetWorld());
    if (engine::GameObject* model = Model.Get()) {
        engine::Transform& m = model->GetTransform();
        tweens.Kill(&m);
        tweens.LocalMoveZ(m, SinkZ, SinkTime);
    }
    if (engine::WorldText* num = Num.Get())
        if (engine::Transform* label = num->GetTransform().Parent()) label->GetGameObject().SetActive(false);
    Hide();
    PayDiamonds(*this, DiamondNum);
    engine::WeakRef<engine::GameObject> self(&GetGameObject());
    ToolManager::inst()->DoAction(GoneDelay, [self] {
        if (engine::GameObject* boss = self.Get()) boss->SetActive(false);
    });
    if (PlayerInfo* info = DataContral::playerData.get()) ++info->BossIndex;
}

// ---- MoveEnemy ----

void MoveEnemy::Awake() {
    TriggerItem::Awake();
    engine::Transform& t = GetTransform();
    Num = TextAt(t, "Tip/Num");
    AttackTra = ObjectAt(t, SpinePath);
    Model = ObjectAt(t, ModelPath);
    animator = GetComponentInChildren<engine::Animator>(true);
    if (engine::GameObject* rig = ObjectAt(t, RigPath)) SetUpEnemyRagdoll(*rig, animator.Get());
}

void MoveEnemy::Start() {
    if (engine::Animator* a = animator.Get()) a->SetBool("IsMove", true);
    RefreshUI();
}

void MoveEnemy::RefreshUI() { ShowNumber(Num, Value); }

engine::Transform* MoveEnemy::GetAttackTarget(float power) {
    (void)power;
    engine::GameObject* spine = AttackTra.Get();
    return spine ? &spine->GetTransform() : &GetTransform();
}

void MoveEnemy::OnceAttack(engine::Transform* obj, float power) {
    (void)obj;
    ShowHit(*this, animator, EffectHeight);
    if (Value <= 0) return;
    Value -= int(power);
    // The killing hit leaves the model to the fling: a jolt would fight it.
    if (Value <= 0)
        Dead();
    else
        PunchModel(GetWorld(), Model, PunchDistance, PunchTime);
    RefreshUI();
}

void MoveEnemy::Update() {
    if (m_Dead) return;
    ReachedLine(*this, IsFinish);
}

void MoveEnemy::Dead() {
    m_Dead = true;
    engine::Transform& t = GetTransform();
    StopWalking(t, GetComponentInParent<BossLevel>());
    engine::TweenSystem& tweens = engine::TweenSystem::Of(GetWorld());
    engine::GameObject* model = Model.Get();
    if (model) tweens.Kill(&model->GetTransform());
    if (engine::WorldText* num = Num.Get()) num->GetGameObject().SetActive(false);
    Hide();
    PayDiamonds(*this, DiamondNum);
    if (engine::Transform* meshes = model ? model->GetTransform().Find(MeshesPath) : nullptr)
        for (int i = 0; i < 2; ++i)
            if (engine::Transform* part = meshes->GetChild(i))
                if (auto* renderer = part->GetGameObject().GetComponent<engine::MeshRenderer>())
                    FadeMeshColor(*renderer, Black, FadeTime);
    engine::Transform* rig = t.Find(RigPath);
    if (!rig) return;
    if (auto* ragdoll = rig->GetGameObject().GetComponent<engine::Ragdoll>()) ragdoll->SwitchToDead();
    engine::Transform* body = rig->GetChild(0);
    if (!body) return;
    engine::WeakRef<engine::GameObject> self(&GetGameObject());
    tweens.Move(*body, t.Position() + FlingOffset, FlingTime).OnComplete([self] {
        ToolManager::inst()->DoAction(GoneDelay, [self] {
            if (engine::GameObject* soldier = self.Get()) soldier->SetActive(false);
        });
    });
}

}  // namespace game
