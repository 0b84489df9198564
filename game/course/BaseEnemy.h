// An enemy standing on the track in front of the attack form: hit points (Value) shown on
// its "Tip/Num" sign, optionally patrolling from side to side. Punches lower its hit
// points; at 0 it dies: the patrol stops, its "Diamond" pickup pops out for the runner, the
// body goes black, its rig goes limp (the Ragdoll on "Breathing_01 Root") and is flung up
// and back, and 2 s after the fling the enemy is switched off. Armed (IsTrap) it knocks the
// runner back like any trap while it lives.
//
// Template layout: "Tip/Num" (WorldText), "Diamond" (an Item), "Breathing_01 Root" (the rig,
// with its Ragdoll), "Breathing_01 Root/Breathing_01" (the model, with the Animator: state
// and trigger "Hit", flag "IsMove"), its "mixamorig:Hips/mixamorig:Spine" (aimed at) and
// "PlayerController/SM_Player_01" (the two body meshes, children 0 and 1).
#pragma once
#include "engine/core/Handle.h"
#include "game/course/AttackUnit.h"
#include "game/course/TriggerItem.h"

namespace game {

class Item;

class BaseEnemy : public BaseTrap, public AttackUnit {
public:
    static constexpr float MoveX = 1.76f;    // patrol from +MoveX to -MoveX
    static constexpr float FaceX = 1.7f;     // beyond this the enemy turns to face outward
    static constexpr float DiamondPopTime = 0.2f;

    bool IsMove = false;    // patrols from side to side
    float MoveTime = 3.0f;  // seconds per sweep
    engine::WeakRef<Item> Diamond;

    void Awake() override;
    void Start() override;
    void Trigger() override;  // Hide(): the runner passes a disarmed enemy
    void Dead() override;     // disarmed, the diamond out, the body limp and flung

protected:
    engine::Component& Unit() override { return *this; }

private:
    void FacePatrolEnd();
};

}  // namespace game
