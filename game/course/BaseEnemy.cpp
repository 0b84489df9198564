#include "game/course/BaseEnemy.h"

#include "engine/anim/Animator.h"
#include "engine/assets/Material.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Ragdoll.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/tween/TweenSystem.h"
#include "game/course/Item.h"
#include "game/foundation/ToolManager.h"
#include "game/fx/EffectPools.h"

#include <cstdlib>
#include <string>

namespace game {

namespace {
constexpr engine::Color Black{0, 0, 0, 1};
const engine::Vec3 FlingOffset{0, 3, 3};  // up and back, from the enemy's position

engine::GameObject* ObjectAt(engine::Transform& root, std::string_view path) {
    engine::Transform* t = root.Find(path);
    return t ? &t->GetGameObject() : nullptr;
}

}  // namespace

// The rig's limp state: the hips and the spine become loose bodies once the enemy dies.
void SetUpEnemyRagdoll(engine::GameObject& rig, engine::Animator* animator) {
    auto* ragdoll = rig.GetComponent<engine::Ragdoll>();
    if (!ragdoll) ragdoll = &rig.AddComponent<engine::Ragdoll>();
    if (ragdoll->bones.empty()) {
        ragdoll->AddBone("Breathing_01/mixamorig:Hips", 2.0f, 0.25f);
        ragdoll->AddBone("Breathing_01/mixamorig:Hips/mixamorig:Spine", 1.5f, 0.25f);
    }
    if (animator) ragdoll->disableOnDeath.emplace_back(animator);
}

void BaseEnemy::Awake() {
    BaseTrap::Awake();
    engine::Transform& t = GetTransform();
    engine::Transform* tip = t.Find("Tip/Num");
    Num = tip ? tip->GetGameObject().GetComponent<engine::WorldText>() : nullptr;
    AttackTra = ObjectAt(t, SpinePath);
    Model = ObjectAt(t, ModelPath);
    animator = GetComponentInChildren<engine::Animator>(true);
    if (engine::GameObject* rig = ObjectAt(t, RigPath)) SetUpEnemyRagdoll(*rig, animator.Get());
    engine::GameObject* diamond = ObjectAt(t, "Diamond");
    Diamond = diamond ? diamond->GetComponent<Item>() : nullptr;
    if (Item* item = Diamond.Get()) {
        item->Value = DiamondNum;
        item->GetGameObject().SetActive(false);
    }
}

void BaseEnemy::Start() {
    if (IsMove) {
        if (engine::Animator* a = animator.Get()) a->SetBool("IsMove", true);
        engine::Transform& t = GetTransform();
        engine::Vec3 p = t.Position();
        t.SetPosition({MoveX, p.y, p.z});
        engine::WeakRef<engine::Component> self(this);
        engine::TweenSystem::Of(GetWorld())
            .MoveX(t, -MoveX, MoveTime)
            .SetEase(engine::Ease::Linear)
            .SetLoops(-1, engine::LoopType::Yoyo)
            .OnUpdate([self] {
                if (auto* enemy = static_cast<BaseEnemy*>(self.Get())) enemy->FacePatrolEnd();
            });
    }
    RefreshUI();
}

void BaseEnemy::FacePatrolEnd() {
    engine::Transform& t = GetTransform();
    const float x = t.Position().x;
    if (x > FaceX)
        t.SetEulerAngles({0, 90, 0});
    else if (x < -FaceX)
        t.SetEulerAngles({0, -90, 0});
}

void BaseEnemy::Trigger() { Hide(); }

void BaseEnemy::RefreshUI() {
    if (engine::WorldText* num = Num.Get()) num->SetText(std::to_string(std::abs(Value)));
}

void BaseEnemy::OnceAttack(engine::Transform* obj, float power) {
    (void)obj;
    if (engine::Animator* a = animator.Get()) {
        a->Play("Hit", 0, 0.0f);
        a->SetTrigger("Hit");
    }
    if (engine::Transform* fx = VFX::GetResources("Aihit3.0"))
        fx->SetPosition(GetTransform().Position() + engine::Vec3(0, EffectHeight, 0));
    if (Value <= 0) return;  // already dead: the hit shows, nothing changes
    Value -= int(power);
    const bool died = Value <= 0;
    if (died) {
        IsTrap = false;
        Dead();
    }
    // The killing hit leaves the model to the fling: completing its tweens here would end
    // the fling at once.
    if (engine::GameObject* model = died ? nullptr : Model.Get()) {
        engine::Transform& m = model->GetTransform();
        engine::TweenSystem& tweens = engine::TweenSystem::Of(GetWorld());
        tweens.Complete(&m);
        tweens.PunchPosition(m, m.Forward() * PunchDistance, PunchTime, 10, 1.0f);
    }
    RefreshUI();
}

engine::Transform* BaseEnemy::GetAttackTarget(float power) {
    (void)power;
    engine::GameObject* spine = AttackTra.Get();
    return spine ? &spine->GetTransform() : &GetTransform();
}

void BaseEnemy::Dead() {
    m_Dead = true;
    engine::TweenSystem& tweens = engine::TweenSystem::Of(GetWorld());
    engine::Transform& t = GetTransform();
    tweens.Kill(&t);  // the patrol stops
    if (engine::WorldText* num = Num.Get()) num->GetGameObject().SetActive(false);
    if (Item* item = Diamond.Get()) {
        engine::Transform& d = item->GetTransform();
        item->GetGameObject().SetActive(true);
        d.SetLocalScale(engine::Vec3(0.01f));
        tweens.Scale(d, 1.0f, DiamondPopTime).SetEase(engine::Ease::OutBack);
    }
    Hide();
    engine::GameObject* model = Model.Get();
    if (model) {
        if (engine::Transform* meshes = model->GetTransform().Find(MeshesPath)) {
            for (int i = 0; i < 2; ++i) {
                engine::Transform* part = meshes->GetChild(i);
                auto* renderer = part ? part->GetGameObject().GetComponent<engine::MeshRenderer>() : nullptr;
                if (!renderer) continue;
                engine::WeakRef<engine::MeshRenderer> r(renderer);
                tweens
                    .To<engine::Color>(
                        [r] { return r.Get() ? r.Get()->GetMaterial().GetColor() : Black; },
                        [r](const engine::Color& c) {
                            if (engine::MeshRenderer* m = r.Get()) m->GetMaterial().SetColor(c);
                        },
                        Black, FadeTime)
                    .SetLink(*renderer);
            }
        }
    }
    engine::Transform* rigNode = t.Find(RigPath);
    if (!rigNode) return;
    if (auto* ragdoll = rigNode->GetGameObject().GetComponent<engine::Ragdoll>()) ragdoll->SwitchToDead();
    engine::Transform* body = rigNode->GetChild(0);
    if (!body) return;
    engine::WeakRef<engine::GameObject> self(&GetGameObject());
    tweens.Move(*body, t.Position() + FlingOffset, FlingTime).OnComplete([self] {
        ToolManager::inst()->DoAction(GoneDelay, [self] {
            if (engine::GameObject* enemy = self.Get()) enemy->SetActive(false);
        });
    });
}

}  // namespace game
