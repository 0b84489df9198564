// A person on the run track. Once the runner comes within StartMoveDistance it runs
// straight to its "EndPoint" (animator flag "IsRun"); a body that catches (AttackVenom)
// and touches its trigger reaches out for it with the attack tentacle.
//
// Children: "Model" (with the Animator), "Tentacle" (shown while it is being caught),
// "EndPoint". Its own collider is a trigger on physics layer Target (7).
#pragma once

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "game/tentacles/Attacked.h"

namespace engine {
class Animator;
}

namespace game {

class RunAI : public Attacked {
public:
    engine::Animator* animator = nullptr;  // of "Model"
    engine::Vec3 InitPos{0};
    engine::Vec3 OldPos{0};
    engine::GameObject* Tentacle = nullptr;  // own descendant "Tentacle"
    engine::Vec3 TargetPos{0};
    float StartMoveDistance = 25.0f;
    float Speed = 4.0f;
    bool m_IsCaughted = false;
    engine::Tween MoveTween;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Component& other) override;

    float HP() const override { return 0.0f; }
    void StartRun();
    void StartMove();
    void EndMove();
    void StartCaptured() override;
    void EndCaptured(bool isCaptured) override;

private:
    engine::Routine IStartRun();
    engine::RoutineId m_RunRoutine;
};

}  // namespace game
