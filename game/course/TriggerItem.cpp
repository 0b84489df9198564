/*
 * Turns a physics contact into the reaction of a course element. OnTriggerEnter drops contacts
 * with hidden elements and with bodies that Accepts refuses, then calls OnTrigger, which by
 * default reacts through ReactByType. Hide disables the collider, and that disabled state is what
 * makes a later contact be ignored. Armed traps add a knock-back that counts down until they are
 * disarmed.
 */
#include "game/course/TriggerItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/tween/TweenSystem.h"
#include "game/course/CourseHost.h"
#include "game/foundation/DataContral.h"
#include "game/foundation/SaveRecords.h"
#include "game/fx/EffectPools.h"

#include <cstdlib>

namespace game {

namespace {
constexpr float TrampolineSquashY = 0.7f;
constexpr float TrampolineSquashTime = 0.3f;
constexpr float ChangeSquashY = -0.2f;
constexpr float ChangeSquashTime = 0.25f;
}  // namespace

std::string SignedNumText(int value) {
    // Widened to long long before abs, because the magnitude of the lowest int does not fit in an
    // int: -2147483648 keeps its digits.
    std::string digits = std::to_string(std::abs(static_cast<long long>(value)));
    // Nothing to add or take reads as a bare 0 (a planked gate before its planks are broken),
    // never as a "-0"; the pane stays red, as for any value that is not a gain.
    if (value == 0) return digits;
    return (value > 0 ? "+" : "-") + digits;
}

ICourseRunner* CourseRunner() { return ICourseLevel::Runner(); }

void TriggerItem::Awake() { m_Collider = GetComponent<engine::Collider>(); }

void TriggerItem::Hide() {
    if (engine::Collider* c = m_Collider.Get()) c->SetEnabled(false);
}

void TriggerItem::OnTriggerEnter(engine::Component& other) {
    if (!GetGameObject().IsActiveInHierarchy()) return;
    if (engine::Collider* c = m_Collider.Get(); c && !c->IsEnabled()) return;
    if (!Accepts(other)) return;
    OnTrigger(other);
}

bool TriggerItem::Accepts(engine::Component& other) const { return other.GetComponentInParent<ICourseRunner>() != nullptr; }

void TriggerItem::OnTrigger(engine::Component& other) {
    (void)other;
    ReactByType();
}

void TriggerItem::ReactByType() {
    ICourseRunner* runner = CourseRunner();
    engine::TweenSystem& tweens = engine::TweenSystem::Of(GetWorld());
    switch (ItemType) {
    case TriggerType::Num:
    case TriggerType::Diamond: Hide(); break;
    case TriggerType::End:
        Hide();
        if (runner) runner->ToEnd();
        break;
    // The trampoline and Change kinds do not call Hide, so entering them again sets off the
    // reaction again.
    case TriggerType::Trampoline:
        if (engine::Transform* pad = GetTransform().GetChild(0))
            tweens.ScaleY(*pad, TrampolineSquashY, TrampolineSquashTime).SetEase(engine::Ease::OutBack);
        if (runner) runner->Jump();
        SFX::ShowSound("Jump");
        break;
    case TriggerType::Change:
        if (runner) runner->Change();
        tweens.ScaleY(GetTransform(), ChangeSquashY, ChangeSquashTime).SetEase(engine::Ease::InBack);
        break;
    case TriggerType::Win:
        Hide();
        // Reset before Finish, so code run by Finish already reads -1, the value for no row broken
        // yet.
        if (DataContral::playerData) DataContral::playerData->HighScore = -1;
        if (ICourseLevel::Inst) ICourseLevel::Inst->Finish(true);
        break;
    case TriggerType::Double:
        Hide();
        GetGameObject().SetActive(false);
        ICoursePanels::ChangeToDouble();
        break;
    default: break;  // the kinds whose own classes react
    }
}

void BaseTrap::OnTrigger(engine::Component& other) {
    ReactByType();
    if (!IsTrap) {
        Trigger();
        return;
    }
    if (ICourseRunner* runner = CourseRunner()) {
        runner->Hit(GetTransform().Position());
        runner->AdjustNum(BaseDoorType::Level, HurtNum);
    }
    (void)other;
    // With BackNum 2 the second contact disarms the trap, and a later one reaches Trigger instead.
    // A start of 0 or less still gives one knock-back.
    if (--BackNum <= 0) IsTrap = false;
}

}  // namespace game
