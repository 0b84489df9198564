/*
 * Joins a track trap with the hit points of AttackUnit. Awake finds the figure and hides its
 * pickup, Start begins the optional patrol and shows the number, and the killing punch in
 * OnceAttack calls Dead, which ends the patrol and starts the death effects.
 */
#include "game/course/BaseEnemy.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/WorldText.h"
#include "engine/tween/TweenSystem.h"
#include "game/course/Item.h"

namespace game {

void BaseEnemy::Awake() {
    BaseTrap::Awake();
    FindFigure();
    engine::Transform* diamond = GetTransform().Find("Diamond");
    Diamond = diamond ? diamond->GetGameObject().GetComponent<Item>() : nullptr;
    if (Item* item = Diamond.Get()) {
        // The payout is copied here once, so a DiamondNum changed after Awake does not reach the
        // pickup.
        item->Value = DiamondNum;
        item->GetGameObject().SetActive(false);
    }
}

void BaseEnemy::Start() {
    if (IsMove) {
        if (engine::Animator* a = animator.Get()) a->SetBool("IsMove", true);
        engine::Transform& t = GetTransform();
        engine::Vec3 p = t.Position();
        // The sweep starts at the +MoveX end wherever the enemy was placed; each leg covers 3.52
        // units, about 1.17 units per second at the default MoveTime.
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

// Runs on each patrol update. Between -1.7 and 1.7 the last rotation stays, so the enemy turns
// only near the ends.
void BaseEnemy::FacePatrolEnd() {
    engine::Transform& t = GetTransform();
    const float x = t.Position().x;
    if (x > FaceX)
        t.SetEulerAngles({0, 90, 0});
    else if (x < -FaceX)
        t.SetEulerAngles({0, -90, 0});
}

void BaseEnemy::Trigger() { Hide(); }

// Disarms first so the dying enemy no longer acts as a trap. The patrol must end before FlingRig,
// which takes its target from the unit's position.
void BaseEnemy::Dead() {
    IsTrap = false;
    m_Dead = true;
    engine::TweenSystem& tweens = engine::TweenSystem::Of(GetWorld());
    tweens.Kill(&GetTransform());  // the patrol stops
    if (engine::WorldText* num = Num.Get()) num->GetGameObject().SetActive(false);
    if (Item* item = Diamond.Get()) {
        engine::Transform& d = item->GetTransform();
        item->GetGameObject().SetActive(true);
        // Starts almost at nothing so the pickup visibly grows to full size in 0.2 s, slightly
        // overshooting on the way.
        d.SetLocalScale(engine::Vec3(0.01f));
        tweens.Scale(d, 1.0f, DiamondPopTime).SetEase(engine::Ease::OutBack);
    }
    Hide();
    FadeBodyToBlack();
    FlingRig();
}

}  // namespace game
