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

void AttackVenom::Start() {
    // The arm stays off until the first reach; switched on and off once here, it wakes
    // (finds its parts, builds its tube) with the body instead of in the middle of play.
    if (!Attack) return;
    engine::GameObject& arm = Attack->GetGameObject();
    if (!arm.IsActiveSelf() && !IsAttack) {
        arm.SetActive(true);
        arm.SetActive(false);
    }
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
