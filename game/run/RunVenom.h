// The venom body of the run-level runner: a child of MainPlayer whose number follows the
// runner's Level (one body number per 5 levels), whose feet are dropped onto the track
// (the physics layer Ground, 12) and whose head object rides 0.65 above the ground under it. It eats
// the people it reaches (each pays the runner 5 levels) and rival bodies (AIPlayer).
//
// The runner finds it among its children and calls it directly.
#pragma once

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "game/tentacles/AttackVenom.h"

#include <functional>
#include <vector>

namespace engine {
class CapsuleCollider;
class Collider;
}  // namespace engine

namespace game {

class MainPlayer;

class RunVenom : public AttackVenom {
public:
    static constexpr float RideOffset = 0.65f;  // head object above the ground
    static constexpr float AttackRadius = 4.0f;

    static inline RunVenom* inst = nullptr;

    MainPlayer* Player = nullptr;              // the runner above it
    engine::CapsuleCollider* Collider = nullptr;  // own, else the runner's
    bool IsWin = false;
    bool IsDead = false;
    engine::Transform* TargetTra = nullptr;
    float CamScale = 1.0f;
    engine::Color Green{0.0f, 200.0f / 255.0f, 33.0f / 255.0f, 1.0f};
    engine::Color Red{250.0f / 255.0f, 62.0f / 255.0f, 48.0f / 255.0f, 1.0f};

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void Init() override { BaseVenom::Init(); }
    int GetInitNum() override;
    void AdjustNum(int num) override;
    void OnNumRefresh(bool isInit) override;
    void FinishAttack(Attacked* ai) override;
    void ChackRange() override;
    float GetAttackTime(float) override { return 0.0f; }
    engine::Vec3 GetRandomInitPos() override;
    engine::Vec3 GetFootPointPos(FootPoint& point) override;
    // The colour (as every body), then the worn hat on the head: "HeadObj/Head/Model" may
    // carry an AdjustModel over its "Hats"; the hat pops in only when it changes.
    void SelectSkin() override;

    // A ray straight down from 10 above p, 20 long, against the ground layer: the hit point,
    // or p itself.
    engine::Vec3 DropOnGround(const engine::Vec3& p) const;
    MainPlayer* Runner();

    // Waits (frame by frame) until the runner of the current body is within `distance` of
    // `from`: rivals and people start moving then. `from` must outlive the wait (it is the
    // hosting component's own transform).
    static engine::Routine WaitUntilRunnerWithin(const engine::Transform* from, float distance);

private:
    std::vector<engine::Collider*> m_Overlaps;
    int m_ShownHat = -1;  // the hat on the head; -1 before the first SelectSkin
};

}  // namespace game
