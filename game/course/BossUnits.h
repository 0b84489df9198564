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
#include "game/tentacles/IAttack.h"
#include "game/course/TriggerItem.h"

namespace engine {
class Animator;
class MeshRenderer;
class WorldText;
}  // namespace engine

namespace game {

// Tweens the renderer's material colour to `to` over `seconds`; the tween dies with the
// renderer.
void FadeMeshColor(engine::MeshRenderer& renderer, const engine::Color& to, float seconds);

class MoveBoss : public TriggerItem, public IAttack {
public:
    static constexpr float EffectHeight = 2.0f;
    static constexpr float PunchDistance = 0.2f;
    static constexpr float PunchTime = 0.15f;
    static constexpr float SinkZ = -2.0f;  // the dead model's local z
    static constexpr float SinkTime = 0.5f;
    static constexpr float GoneDelay = 2.0f;

    int Value = 0;       // hit points
    int DiamondNum = 1;  // money paid at death
    engine::WeakRef<engine::WorldText> Num;
    engine::WeakRef<engine::GameObject> AttackTra;
    engine::WeakRef<engine::GameObject> Model;
    engine::WeakRef<engine::Animator> animator;
    bool IsFinish = false;

    // Shows model `index` of "Models" (the others off) and sets the hit points.
    void Init(int index, int hp);
    virtual void RefreshUI();
    bool IsDead() const { return m_Dead; }

    void OnceAttack(engine::Transform* obj, float power) override;
    engine::Transform* GetAttackTarget(float power) override;
    bool CanAttack() override { return true; }

    void Update() override;

private:
    void Dead();
    bool m_Dead = false;
};

class MoveEnemy : public TriggerItem, public IAttack {
public:
    static constexpr const char* RigPath = "Breathing_01 Root";
    static constexpr const char* ModelPath = "Breathing_01 Root/Breathing_01";
    static constexpr const char* SpinePath = "Breathing_01 Root/Breathing_01/mixamorig:Hips/mixamorig:Spine";
    static constexpr const char* MeshesPath = "PlayerController/SM_Player_01";  // under the model
    static constexpr float EffectHeight = 2.0f;
    static constexpr float PunchDistance = 0.2f;
    static constexpr float PunchTime = 0.15f;
    static constexpr float FadeTime = 0.2f;
    static constexpr float FlingTime = 0.5f;
    static constexpr float GoneDelay = 2.0f;  // fling end to the soldier switched off

    int Value = 0;          // hit points
    bool IsMove = false;    // kept for content; not read
    float MoveTime = 3.0f;  // kept for content; not read
    int DiamondNum = 1;
    engine::WeakRef<engine::WorldText> Num;
    engine::WeakRef<engine::GameObject> AttackTra;
    engine::WeakRef<engine::GameObject> Model;
    engine::WeakRef<engine::Animator> animator;
    bool IsFinish = false;

    virtual void RefreshUI();
    bool IsDead() const { return m_Dead; }

    void OnceAttack(engine::Transform* obj, float power) override;
    engine::Transform* GetAttackTarget(float power) override;
    bool CanAttack() override { return true; }

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Dead();
    bool m_Dead = false;
};

}  // namespace game
