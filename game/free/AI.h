// The people of the free world: the capturable side of the catching arm.
//
// A person wanders for ever around InitPos (a fresh navigation-mesh point within 2 of it
// each time the last one is reached, arrival within 1), flees from the creature when it
// comes within 3.9 (people who do not attack), walks slowly while held and stops for good
// once caught. A released person first walks out of its house's door.
//
// Template: a NavAgent and a trigger collider on the root (the layer People, 11); "Model" with the
// Animator (floats "Speed", "ShootSpeed", bools "IsRun", "IsCaughted", "IsShoot") and the
// mesh renderers hidden while off screen; "Tip" (FollowTip: capture progress), "Tentacle"
// (wrapped round the person while held), "AIArrow" (the tutorial's marker). FatAI adds
// "Effect" (hidden once caught); AttackAI adds "ShootPoint" and "FireEffect" and fires
// one pooled "Bullet" per shot of its shooting clip (through AnimatorCB's OnStarShoot).
#pragma once

#include "engine/core/Handle.h"
#include "engine/core/InplaceFunction.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "game/foundation/GameConfigurations.h"
#include "game/fx/AnimatorCB.h"
#include "game/tentacles/Attacked.h"

#include <vector>

namespace engine {
class Animator;
class NavAgent;
class MeshRenderer;
class ParticleSystem;
}  // namespace engine

namespace game {

class AIMap;
class FollowTip;

class AI : public Attacked {
public:
    using Action = engine::InplaceFunction<void(), 24>;
    using WrappedAction = engine::InplaceFunction<void(), 64>;

    static constexpr float ArriveOffset = 1.0f;

    int LV = 1;  // the AIData level of this person kind
    engine::NavAgent* m_NavMeshAgent = nullptr;
    engine::RoutineId MoveEnumerator;
    engine::Animator* animator = nullptr;  // on "Model"
    engine::Vec3 OldPos{0};
    engine::Vec3 InitPos{0};
    AIData Data;
    bool HasData = false;
    FollowTip* Tip = nullptr;
    engine::Transform* Tentacle = nullptr;
    bool IsRunAway = false;
    engine::Vec3 MoveTargetPos{0};
    engine::WeakRef<AIMap> m_Map;
    bool IsShow = true;
    engine::Transform* AIArrow = nullptr;
    std::vector<engine::MeshRenderer*> renderers;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;

    float HP() const override { return HasData ? float(Data.HP) : 1.0f; }
    void StartCaptured() override;
    void RefreshCapturedProgress(float scale) override;
    void EndCaptured(bool isCaptured) override;
    void OnTriggerEnter(engine::Component& other) override;

    virtual void Init(AIMap* map, const engine::Vec3& initPos);
    // How far from InitPos a wandering destination may lie.
    virtual float RandomRange() const;
    virtual void Revive(bool isRestorePos);
    void DestroySelf();
    void ShowDead();
    void Go(const engine::Vec3& pos, Action action);
    engine::Vec3 GetRandomPos();
    void StartMove();
    void EndMove();
    void ChackRunDistance();
    void RunAway();

protected:
    // The per-frame step every kind shares: the flee check and the visibility test.
    void BaseStep();

private:
    engine::Routine IEndAction(engine::Vec3 endPoint, WrappedAction action, float Offset);
    void SetRenderers(bool on);
};

class FatAI : public AI {
public:
    engine::Transform* Effect = nullptr;  // "Effect"

    void Awake() override;
    void EndCaptured(bool isCaptured) override;
    void Revive(bool isRestorePos) override;
};

// The free boss: roams the map (wandering as people do, within 5 of its spot, at speed 2,
// never fleeing nor slowing) while the player's saved BossState asks for it; catching it
// (HP 1000) hides it, scatters 20 "DiamondObj" and 20 "MoneyObj" pickups around it and clears
// BossState. Children "Models" and "Tentacles": the one of index max((BossIndex - 1) rem 6,
// 0) is used, the others hidden.
class FreeBoss : public AI {
public:
    static constexpr float Hp = 1000.0f;
    static constexpr float MoveSpeed = 2.0f;
    static constexpr int PickupsOfEach = 20;

    void Awake() override;
    void Init(AIMap* map, const engine::Vec3& initPos) override;
    float RandomRange() const override { return 5.0f; }
    float HP() const override { return Hp; }
    void EndCaptured(bool isCaptured) override;
    void Revive(bool isRestorePos) override;
    // The model index for a saved BossIndex.
    static int ModelIndex(int bossIndex);

private:
    void CreatSomeMeat();
    void PutOutMeat(const engine::Vec3& randomPos, engine::Transform& meat);
};

class AttackAI : public AI, public IShooter {
public:
    static constexpr float BulletSpeed = 3500.0f;

    float AttackRange = 6.0f;   // shooting distance
    bool IsShoot = false;       // never set
    engine::WeakRef<engine::GameObject> Target;  // the creature's node
    engine::Transform* ShootPoint = nullptr;     // "ShootPoint"
    engine::ParticleSystem* FireEffect = nullptr;  // on "FireEffect"

    void Awake() override;
    void Init(AIMap* map, const engine::Vec3& initPos) override;
    void Update() override;
    void Revive(bool isRestorePos) override;
    void StartCaptured() override;
    void Shoot() override;

private:
    void ChackDistance();
};

}  // namespace game
