// The units of the boss level that walk down the track toward the runner: the boss
// (MoveBoss) and its soldiers (MoveEnemy). Both are attack targets: a punch lowers their hit
// points (Value, shown without sign on the "Num" label) and at 0 they die, paying DiamondNum
// money. A unit that reaches the runner's line (z <= BossLevelFinishZ) ends the level, as
// does the boss's death; every ending goes through the level flow's Finish(false), the
// boss's death telling itself apart by the money paid and the saved BossIndex stepping on.
//
// Boss template: "Models" with one model per boss index (only the chosen one is active);
// under the model "Num/Tip/Num" (WorldText), "Armature/mixamorig:Hips/mixamorig:Spine"
// (aimed at) and an Animator (state and trigger "Hit", flags "IsMove" and "IsDeath").
// Soldier template: "Tip/Num" (WorldText), "Breathing_01 Root" (the rig with its Ragdoll),
// "Breathing_01 Root/Breathing_01" (the model, with the Animator), its
// "mixamorig:Hips/mixamorig:Spine" (aimed at) and "PlayerController/SM_Player_01" (the two
// body meshes, children 0 and 1).
#pragma once
#include "engine/core/Handle.h"
#include "game/course/AttackUnit.h"
#include "game/course/TriggerItem.h"

namespace game {

class MoveBoss : public TriggerItem, public AttackUnit {
public:
    static constexpr float SinkZ = -2.0f;  // the dead model's local z
    static constexpr float SinkTime = 0.5f;

    bool IsFinish = false;

    // Shows model `index` of "Models" (the others off) and sets the hit points.
    void Init(int index, int hp);
    void Dead() override;  // ends the level, sinks, pays and steps the saved BossIndex

    void Update() override;

protected:
    engine::Component& Unit() override { return *this; }
};

class MoveEnemy : public TriggerItem, public AttackUnit {
public:
    bool IsMove = false;    // kept for content; not read
    float MoveTime = 3.0f;  // kept for content; not read
    bool IsFinish = false;

    void Dead() override;  // pays, goes limp and is flung

    void Awake() override;
    void Start() override;
    void Update() override;

protected:
    engine::Component& Unit() override { return *this; }
};

}  // namespace game
