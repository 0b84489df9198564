/*
 * Ties a body to its catching arm: EnterAttackRange starts a capture, and the arm calls
 * FinishAttack when it is over. IsAttack is the lock between the two, so one capture runs at a
 * time.
 */
#include "game/tentacles/AttackVenom.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/TubeRenderer.h"
#include "game/tentacles/AttackTentacle.h"

namespace game {

void AttackVenom::Awake() {
    BaseVenom::Awake();
    engine::GameObject* arm = GetGameObject().Find(AttackTentaclePath);
    Attack = arm ? arm->GetComponent<AttackTentacle>() : nullptr;
    if (!Attack) {
        engine::Log::WarningOnce("AttackVenom:" + Name(), "body '" + Name() + "' has no AttackTentacle at " +
                                                              std::string(AttackTentaclePath));
        return;
    }
    Attack->Init(*this);
}

void AttackVenom::SelectSkin() {
    BaseVenom::SelectSkin();
    if (!Attack) return;
    engine::GameObject* model = Attack->GetGameObject().Find("Model");
    if (auto* tube = model ? model->GetComponent<engine::TubeRenderer>() : nullptr) tube->SetSharedMaterial(SkinMat);
}

void AttackVenom::EnterAttackRange(Attacked* ai) {
    // A body without an arm ends here too, which makes the missing arm harmless to callers.
    if (IsAttack || IsFull() || !Attack || !ai) return;
    // The arm rests inactive between captures and needs its updates back before it reaches out.
    Attack->GetGameObject().SetActive(true);
    IsAttack = true;
    Attack->Attack(ai, Wide());
}

void AttackVenom::FinishAttack(Attacked* ai) {
    (void)ai;
    IsAttack = false;
    if (Attack) Attack->GetGameObject().SetActive(false);
}

}  // namespace game
