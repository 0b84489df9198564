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
#include "game/tentacles/IAttack.h"
#include "game/course/TriggerItem.h"

namespace engine {
class Animator;
class WorldText;
}  // namespace engine

namespace game {

class Item;

// Gives the rig "Breathing_01 Root" of an enemy figure its limp state: the hips and the
// spine become loose bodies once it dies, and the animator stops then.
void SetUpEnemyRagdoll(engine::GameObject& rig, engine::Animator* animator);

class BaseEnemy : public BaseTrap, public IAttack {
public:
    static constexpr const char* RigPath = "Breathing_01 Root";
    static constexpr const char* ModelPath = "Breathing_01 Root/Breathing_01";
    static constexpr const char* SpinePath = "Breathing_01 Root/Breathing_01/mixamorig:Hips/mixamorig:Spine";
    static constexpr const char* MeshesPath = "PlayerController/SM_Player_01";  // under the model
    static constexpr float MoveX = 1.76f;    // patrol from +MoveX to -MoveX
    static constexpr float FaceX = 1.7f;     // beyond this the enemy turns to face outward
    static constexpr float EffectHeight = 2.0f;
    static constexpr float PunchDistance = 0.2f;
    static constexpr float PunchTime = 0.15f;
    static constexpr float DiamondPopTime = 0.2f;
    static constexpr float FadeTime = 0.2f;
    static constexpr float FlingTime = 0.5f;
    static constexpr float GoneDelay = 2.0f;  // fling end to the enemy switched off

    int Value = 0;          // hit points; shown without sign
    bool IsMove = false;    // patrols from side to side
    float MoveTime = 3.0f;  // seconds per sweep
    int DiamondNum = 1;     // value of the diamond it drops
    engine::WeakRef<engine::WorldText> Num;
    engine::WeakRef<engine::GameObject> AttackTra;
    engine::WeakRef<engine::GameObject> Model;
    engine::WeakRef<engine::Animator> animator;
    engine::WeakRef<Item> Diamond;

    void Awake() override;
    void Start() override;
    void Trigger() override;  // Hide(): the runner passes a disarmed enemy
    void RefreshUI();
    void Dead();
    bool IsDead() const { return m_Dead; }

    void OnceAttack(engine::Transform* obj, float power) override;
    engine::Transform* GetAttackTarget(float power) override;
    bool CanAttack() override { return true; }

private:
    void FacePatrolEnd();
    bool m_Dead = false;
};

}  // namespace game
