/*
 * Carries a punched unit from finding its parts to the pieces of its death. FindFigure looks the
 * parts up and keeps them as weak handles, which the later steps test before use because a part
 * may be absent or already destroyed. OnceAttack drives a punch: it shows the hit, lowers Value,
 * then calls the unit's own Dead or jolts the model, and refreshes the label last. FadeBodyToBlack
 * and FlingRig are building blocks for a unit's Dead to call.
 */
#include "game/course/AttackUnit.h"

#include "engine/anim/Animator.h"
#include "engine/assets/Material.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Ragdoll.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/tween/TweenSystem.h"
#include "game/foundation/ToolManager.h"
#include "game/fx/EffectPools.h"

#include <cstdlib>
#include <string>

namespace game {

namespace {
constexpr engine::Color Black{0, 0, 0, 1};
const engine::Vec3 FlingOffset{0, 3, 3};  // up and back, from the unit's position

engine::GameObject* ObjectAt(engine::Transform& root, std::string_view path) {
    engine::Transform* t = root.Find(path);
    return t ? &t->GetGameObject() : nullptr;
}
}  // namespace

// The tween works through a weak handle: once the renderer is gone, the getter answers with the
// target colour and the setter does nothing.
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

// Bones already set on the rig are kept; the two defaults go in only when there are none. The
// animator is appended on every call, so call this once per rig.
void SetUpEnemyRagdoll(engine::GameObject& rig, engine::Animator* animator) {
    auto* ragdoll = rig.GetComponent<engine::Ragdoll>();
    if (!ragdoll) ragdoll = &rig.AddComponent<engine::Ragdoll>();
    if (ragdoll->bones.empty()) {
        ragdoll->AddBone("Breathing_01/mixamorig:Hips", 2.0f, 0.25f);
        ragdoll->AddBone("Breathing_01/mixamorig:Hips/mixamorig:Spine", 1.5f, 0.25f);
    }
    if (animator) ragdoll->disableOnDeath.emplace_back(animator);
}

void AttackUnit::RefreshUI() {
    if (engine::WorldText* text = Num.Get()) text->SetText(std::to_string(std::abs(Value)));
}

engine::Transform* AttackUnit::GetAttackTarget(float power) {
    (void)power;
    engine::GameObject* spine = AttackTra.Get();
    return spine ? &spine->GetTransform() : &Unit().GetTransform();
}

void AttackUnit::OnceAttack(engine::Transform* obj, float power) {
    (void)obj;
    engine::Component& unit = Unit();
    if (engine::Animator* a = animator.Get()) {
        a->Play("Hit", 0, 0.0f);
        a->SetTrigger("Hit");
    }
    if (engine::Transform* fx = VFX::GetResources("Aihit3.0"))
        fx->SetPosition(unit.GetTransform().Position() + engine::Vec3(0, EffectHeight, 0));
    if (Value <= 0) return;  // already dead: the hit shows, nothing changes
    // The cast drops the fraction: at Value 5 a punch of 2.9 leaves 3, and one of 0.9 takes
    // nothing yet still jolts the model.
    Value -= int(power);
    if (Value <= 0) {
        // The killing hit leaves the model to the death: a jolt would fight the fling.
        Dead();
    } else if (engine::GameObject* model = Model.Get()) {
        engine::Transform& m = model->GetTransform();
        engine::TweenSystem& tweens = engine::TweenSystem::Of(unit.GetWorld());
        // Finishes a jolt still running on the model, so quick punches do not overlap.
        tweens.Complete(&m);
        tweens.PunchPosition(m, m.Forward() * PunchDistance, PunchTime, 10, 1.0f);
    }
    RefreshUI();
}

// Order matters: the ragdoll setup is handed the animator and the material pass starts from Model,
// so both are looked up first.
void AttackUnit::FindFigure() {
    engine::Component& unit = Unit();
    engine::Transform& t = unit.GetTransform();
    engine::Transform* tip = t.Find("Tip/Num");
    Num = tip ? tip->GetGameObject().GetComponent<engine::WorldText>() : nullptr;
    AttackTra = ObjectAt(t, SpinePath);
    Model = ObjectAt(t, ModelPath);
    animator = unit.GetComponentInChildren<engine::Animator>(true);
    if (engine::GameObject* rig = ObjectAt(t, RigPath)) SetUpEnemyRagdoll(*rig, animator.Get());
    // The body's own material copies are made now, not in the frame it is beaten.
    ForBodyMeshes([](engine::MeshRenderer& renderer) { renderer.GetMaterial(); });
}

// Starts from Model, so before FindFigure it visits nothing. The template's body is in this source
// file, so calls belong here too.
template <typename Fn> void AttackUnit::ForBodyMeshes(Fn&& fn) {
    engine::GameObject* model = Model.Get();
    engine::Transform* meshes = model ? model->GetTransform().Find(MeshesPath) : nullptr;
    if (!meshes) return;
    for (int i = 0; i < 2; ++i)
        if (engine::Transform* part = meshes->GetChild(i))
            if (auto* renderer = part->GetGameObject().GetComponent<engine::MeshRenderer>()) fn(*renderer);
}

void AttackUnit::FadeBodyToBlack() {
    ForBodyMeshes([](engine::MeshRenderer& renderer) { FadeMeshColor(renderer, Black, FadeTime); });
}

// The target is fixed at the call and ignores the unit's facing: from (1, 0, 10) it is (1, 3, 13).
// Without the rig or its first child it returns early and schedules no switch-off.
void AttackUnit::FlingRig() {
    engine::Component& unit = Unit();
    engine::Transform& t = unit.GetTransform();
    engine::Transform* rig = t.Find(RigPath);
    if (!rig) return;
    if (auto* ragdoll = rig->GetGameObject().GetComponent<engine::Ragdoll>()) ragdoll->SwitchToDead();
    engine::Transform* body = rig->GetChild(0);
    if (!body) return;
    // The callbacks finish 0.5 + 2.0 = 2.5 s later, when the unit may be gone, hence a weak
    // handle.
    engine::WeakRef<engine::GameObject> self(&unit.GetGameObject());
    engine::TweenSystem::Of(unit.GetWorld()).Move(*body, t.Position() + FlingOffset, FlingTime).OnComplete([self] {
        ToolManager::inst()->DoAction(GoneDelay, [self] {
            if (engine::GameObject* u = self.Get()) u->SetActive(false);
        });
    });
}

}  // namespace game
