/*
 * Lets a block be worn down by punches, or end the level when it is run into. Value and Index are
 * set from outside; Start prints the value and each OnceAttack lowers it until Hide runs. A Value
 * of zero or less is what marks a block as broken, so later punches stop there, while OnTrigger
 * handles contact without looking at Value.
 */
#include "game/course/EndItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/WorldText.h"
#include "engine/tween/TweenSystem.h"
#include "game/course/CourseHost.h"
#include "game/foundation/Const.h"
#include "game/foundation/DataContral.h"
#include "game/foundation/SaveRecords.h"
#include "game/fx/EffectPools.h"

#include <algorithm>
#include <string>

namespace game {

namespace {
engine::WorldText* TextAt(engine::Transform& root, std::string_view path) {
    engine::Transform* t = root.Find(path);
    return t ? t->GetGameObject().GetComponent<engine::WorldText>() : nullptr;
}
}  // namespace

void EndItem::Awake() {
    TriggerItem::Awake();
    Num = TextAt(GetTransform(), "Num");
    engine::Transform* point = GetTransform().Find("AttackPoint");
    AttackPoint = point ? &point->GetGameObject() : nullptr;
}

void EndItem::Start() { RefreshUI(); }

void EndItem::RefreshUI() {
    if (engine::WorldText* num = Num.Get()) num->SetText(std::to_string(Value));
}

void EndItem::RefreshData() {
    Num = TextAt(GetTransform(), "Num");
    if (engine::WorldText* num = Num.Get()) num->SetText(SignedNumText(Value));
}

void EndItem::Hide() {
    TriggerItem::Hide();
    GetGameObject().SetActive(false);
    if (engine::Transform* fx = VFX::GetResources("Boulder"))
        fx->SetPosition(GetTransform().Position() + engine::Vec3(0, BreakEffectHeight, 0));
    ICoursePanels::ChangeMoney(float(Const::EndItemReward));
    // The maximum keeps the record from falling when blocks break out of order: after row 4,
    // breaking row 2 leaves HighScore at 4.
    if (PlayerInfo* info = DataContral::playerData.get()) info->HighScore = std::max(info->HighScore, Index);
}

void EndItem::OnTrigger(engine::Component& other) {
    (void)other;
    ReactByType();
    if (engine::Collider* c = m_Collider.Get()) c->SetEnabled(false);
    // Two blocks of a row can be touched in the same step; the level ends once.
    ICourseRunner* runner = CourseRunner();
    if (runner && runner->IsStopped()) return;
    if (ICourseLevel::Inst) ICourseLevel::Inst->Finish(false);
}

void EndItem::OnceAttack(engine::Transform* obj, float power) {
    (void)obj;
    if (Value <= 0) return;  // already broken: a late punch pays nothing
    // The cast drops the fraction, so a punch of 2.9 takes 2 and one below 1 takes nothing. With
    // Value 5, two punches of 3 leave 2 and then -1, and the second calls Hide.
    Value -= int(power);
    RefreshUI();
    if (Value <= 0) Hide();
    engine::Transform& t = GetTransform();
    engine::TweenSystem& tweens = engine::TweenSystem::Of(GetWorld());
    // A punch still running is finished first, so the new one starts from the block's resting
    // scale and quick hits do not add up to a lasting change of size.
    tweens.Complete(&t);
    tweens.PunchScale(t, engine::Vec3(PunchSize), PunchTime, 1, 1.0f);
}

engine::Transform* EndItem::GetAttackTarget(float power) {
    (void)power;
    engine::GameObject* point = AttackPoint.Get();
    return point ? &point->GetTransform() : &GetTransform();
}

}  // namespace game
