// What the punched units with hit points share: the enemy standing on the track (BaseEnemy)
// and the boss level's boss and soldiers (MoveBoss, MoveEnemy). Each punch shows the hit
// (the animator's "Hit" state from its start and its "Hit" trigger, the effect "Aihit3.0"
// above the unit), dead or alive; a living unit loses the punch's strength (truncated) from
// Value and either dies (Dead, the unit's own) or jolts back along its forward vector. The
// arm aims at AttackTra (the unit itself without one); the "Num" label shows |Value|.
//
// The enemy figure (the track's enemy and the soldier) has one layout, under its root:
// "Breathing_01 Root" (the rig with its Ragdoll), "Breathing_01 Root/Breathing_01" (the
// model, with the Animator), its "mixamorig:Hips/mixamorig:Spine" (aimed at) and
// "PlayerController/SM_Player_01" (the two body meshes, children 0 and 1); FadeBodyToBlack
// and FlingRig are its death.
#pragma once
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/tentacles/IAttack.h"

namespace engine {
class Animator;
class Component;
class GameObject;
class MeshRenderer;
class WorldText;
}  // namespace engine

namespace game {

// Tweens the renderer's material colour to `to` over `seconds`; the tween dies with the
// renderer.
void FadeMeshColor(engine::MeshRenderer& renderer, const engine::Color& to, float seconds);

// Gives the rig "Breathing_01 Root" of an enemy figure its limp state: the hips and the
// spine become loose bodies once it dies, and the animator stops then.
void SetUpEnemyRagdoll(engine::GameObject& rig, engine::Animator* animator);

class AttackUnit : public IAttack {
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
    static constexpr float GoneDelay = 2.0f;  // fling end (or death) to the unit switched off

    int Value = 0;       // hit points; shown without sign
    int DiamondNum = 1;  // what it pays or drops at death
    engine::WeakRef<engine::WorldText> Num;
    engine::WeakRef<engine::GameObject> AttackTra;
    engine::WeakRef<engine::GameObject> Model;
    engine::WeakRef<engine::Animator> animator;

    virtual ~AttackUnit() = default;
    virtual void RefreshUI();  // Num shows |Value|
    // The unit's death, on the hit that takes Value to 0 or below.
    virtual void Dead() = 0;
    bool IsDead() const { return m_Dead; }

    void OnceAttack(engine::Transform* obj, float power) override;
    engine::Transform* GetAttackTarget(float power) override;
    bool CanAttack() override { return true; }

protected:
    // The component the unit is (its node, world and tweens).
    virtual engine::Component& Unit() = 0;
    // The enemy figure's parts: Num at "Tip/Num", AttackTra, Model, the first animator among
    // the children, and the rig's limp state.
    void FindFigure();
    // The two body meshes under the model fade to black.
    void FadeBodyToBlack();
    template <typename Fn> void ForBodyMeshes(Fn&& fn);  // the two body meshes
    // The rig goes limp and its first child is flung up and back; GoneDelay after the fling
    // the unit is switched off.
    void FlingRig();

    bool m_Dead = false;
};

}  // namespace game
