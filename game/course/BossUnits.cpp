/*
 * Takes boss-level units through setup, arrival at the runner's line and death. A boss is set up
 * by Init, which the boss level calls after instantiating it, while a soldier sets itself up in
 * Awake and Start. Update only tests the position, as the parent group does the walking. Dead sets
 * m_Dead, which ends that test, then detaches the unit, hides its label and pays. IsFinish keeps
 * one unit from ending the level twice.
 */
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

engine::GameObject* ObjectAt(engine::Transform& root, std::string_view path) {
    engine::Transform* t = root.Find(path);
    return t ? &t->GetGameObject() : nullptr;
}

engine::WorldText* TextAt(engine::Transform& root, std::string_view path) {
    engine::Transform* t = root.Find(path);
    return t ? t->GetGameObject().GetComponent<engine::WorldText>() : nullptr;
}

// Detaches a dead unit from its moving group: it stays where it is, under the boss level
// (the scene's root without one).
void StopWalking(engine::Transform& unit, BossLevel* level) {
    unit.SetParent(level ? &level->GetTransform() : nullptr, true);
}

void PayDiamonds(engine::Component& unit, int diamondNum) {
    // The effect is optional: when the pool returns none, the amount is still paid. It goes to the
    // world's money through ChangeMoney, not to its diamond currency.
    if (engine::Transform* fx = VFX::GetResources("Diamond3.0")) fx->SetPosition(unit.GetTransform().Position() + engine::Vec3(0, 2, 0));
    ICoursePanels::ChangeMoney(float(diamondNum));
}

// A unit at the runner's line ends the level, once.
bool ReachedLine(engine::Component& unit, bool& isFinish) {
    if (isFinish || unit.GetTransform().Position().z > Const::BossLevelFinishZ) return false;
    // Set before EndLevel, so nothing that call triggers can make this unit end the level a second
    // time.
    isFinish = true;
    BossLevel::EndLevel(unit.GetComponentInParent<BossLevel>());
    return true;
}

}  // namespace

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
            // With 3 models, index 5 becomes 2 and index -1 becomes 0.
            index = std::clamp(index, 0, std::max(models->ChildCount() - 1, 0));
        }
        for (int i = 0; i < models->ChildCount(); ++i) models->GetChild(i)->GetGameObject().SetActive(i == index);
        if (engine::Transform* m = models->GetChild(index)) Model = &m->GetGameObject();
    }
    if (engine::GameObject* m = Model.Get()) {
        // These are searched under the chosen model, so the aim point, animation and label belong
        // to the figure that is visible.
        engine::Transform& mt = m->GetTransform();
        AttackTra = ObjectAt(mt, "Armature/mixamorig:Hips/mixamorig:Spine");
        animator = m->GetComponentInChildren<engine::Animator>(true);
        Num = TextAt(mt, "Num/Tip/Num");
    }
    // Value and Num must both be set before RefreshUI, which shows the hit points on the label.
    Value = hp;
    RefreshUI();
    if (engine::Animator* a = animator.Get()) a->SetBool("IsMove", true);
}

void MoveBoss::Update() {
    if (m_Dead) return;
    ReachedLine(*this, IsFinish);
}

void MoveBoss::Dead() {
    m_Dead = true;
    BossLevel* level = GetComponentInParent<BossLevel>();
    StopWalking(GetTransform(), level);
    // A boss that has already crossed the line has ended the level; its death then still pays and
    // steps the counter.
    if (!IsFinish) {
        IsFinish = true;
        BossLevel::EndLevel(level);
    }
    if (engine::Animator* a = animator.Get()) a->SetBool("IsDeath", true);
    engine::TweenSystem& tweens = engine::TweenSystem::Of(GetWorld());
    if (engine::GameObject* model = Model.Get()) {
        engine::Transform& m = model->GetTransform();
        // Running tweens on the model are stopped first, or they could go on moving it against the
        // sink.
        tweens.Kill(&m);
        tweens.LocalMoveZ(m, SinkZ, SinkTime);
    }
    // Switches off the label's parent, so everything under "Tip" disappears with the number.
    if (engine::WorldText* num = Num.Get())
        if (engine::Transform* label = num->GetTransform().Parent()) label->GetGameObject().SetActive(false);
    Hide();
    PayDiamonds(*this, DiamondNum);
    // The delayed action holds a weak reference because the boss may be destroyed, for example
    // with its map, before GoneDelay has passed.
    engine::WeakRef<engine::GameObject> self(&GetGameObject());
    ToolManager::inst()->DoAction(GoneDelay, [self] {
        if (engine::GameObject* boss = self.Get()) boss->SetActive(false);
    });
    // Stepped after EndLevel, so whatever Finish runs directly still reads the counter of the boss
    // just fought.
    if (PlayerInfo* info = DataContral::playerData.get()) ++info->BossIndex;
}

// ---- MoveEnemy ----

void MoveEnemy::Awake() {
    TriggerItem::Awake();
    FindFigure();
}

void MoveEnemy::Start() {
    if (engine::Animator* a = animator.Get()) a->SetBool("IsMove", true);
    // The boss level assigns Value after instantiating the soldier, so the label is written here
    // and not in Awake.
    RefreshUI();
}

void MoveEnemy::Update() {
    if (m_Dead) return;
    ReachedLine(*this, IsFinish);
}

void MoveEnemy::Dead() {
    m_Dead = true;
    StopWalking(GetTransform(), GetComponentInParent<BossLevel>());
    // Stops tweens on the model before the ragdoll takes over the body.
    if (engine::GameObject* model = Model.Get()) engine::TweenSystem::Of(GetWorld()).Kill(&model->GetTransform());
    if (engine::WorldText* num = Num.Get()) num->GetGameObject().SetActive(false);
    Hide();
    PayDiamonds(*this, DiamondNum);
    FadeBodyToBlack();
    FlingRig();
}

}  // namespace game
