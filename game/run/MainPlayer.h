// The runner of a run level: moves forward along +z while the finger is down (or by itself
// in the attack state), glides sideways toward the drag in proportion to its forward speed,
// and holds the run's numbers that gates and pickups change (AdjustNum over the four kinds of
// BaseDoorType: Level, Speed and Range are kept here and passed on to the bodies it carries;
// Diamond is paid out as money at once). Also the knock-back, the two jumps, the change
// to the attack form and the final stretch.
//
// Lives on the child "MainPlayer" of the level controller; its object holds the physics
// body (kinematic until the change to the attack form), the venom body and the attack
// bodies as children, found when the object is created and called directly, as are the
// effect and sound pools; the main panel's buttons and tips go through IRunPanels. Movement runs in
// Update; the knock-back and the long jump are routines with tweens on the same object (at
// most one of each at a time).
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "game/course/BaseDoorType.h"
#include "game/course/CourseHost.h"

#include <vector>

namespace engine {
class Rigidbody;
class Transform;
}  // namespace engine

namespace game {

enum class BasePlayerState { Tentacle = 0, Attack = 1 };

class AttackPlayer;
class RunVenom;

class MainPlayer : public engine::Component, public ICourseRunner {
public:
    // Bodies among the children (found when the object is created).
    engine::WeakRef<RunVenom> Venom;                          // the first one
    std::vector<engine::WeakRef<AttackPlayer>> AttackPlayerList;  // in order: 0 main, 1 and 2 extra
    BasePlayerState PlayerState = BasePlayerState::Tentacle;

    // The run's numbers.
    int Level = 0;
    float Speed = 0;  // attack rate
    float Range = 0;  // attack reach

    engine::WeakRef<engine::GameObject> UITip;  // the main panel's level tip
    bool IsBossLevel = false;
    engine::WeakRef<engine::Rigidbody> m_Rigidbody;
    engine::Tween FowardTweener;

    // Editor values.
    float m_AccelerationSpeed = 20.0f;     // units per second²
    float m_DecelerationSpeed = 20.0f;     // units per second²
    float m_HorizontalSpeedFactor = 4.0f;  // lateral responsiveness
    float m_MaxXPosition = 2.5f;           // half width of the track
    bool m_AutoMoveForward = false;        // run forward without input (attack state)

    // Motion state.
    engine::Vec3 m_LastPosition{0};
    engine::Vec3 m_StartPosition{0};
    bool m_HasInput = false;
    float m_XPos = 0;            // lateral position
    float m_ZPos = 0;            // forward position
    float m_TargetPosition = 0;  // lateral target, in [-m_MaxXPosition, m_MaxXPosition]
    float m_Speed = 0;           // forward speed, units per second
    float m_TargetSpeed = 0;     // forward speed aimed at
    bool IsStop = false;
    bool IsStopped() const override { return IsStop; }
    bool IsGoForward = true;
    float FowardSpeed = 0;  // extra forward speed of a jump pad, decaying to 0

    void Init(bool isBossLevel);
    void GameStart();
    // normalizedDeltaPosition: the drag this frame as a fraction of half the screen width.
    void SetDeltaPosition(float normalizedDeltaPosition);
    void CancelMovement() { m_HasInput = false; }
    void RefreshValue(bool isInit);
    void AdjustNum(BaseDoorType doorType, int value) override;
    void Hit(const engine::Vec3& startPos, float length = 0.0f) override;
    void Jump(float power, float foward) override;  // a jump pad
    void Jump() override;                           // the long jump of a trampoline
    void Change() override;
    void ToEnd() override;
    void Finish(bool isWin);
    void AddDoublePerson();
    void AddTriplePerson();
    void RefreshSkin();
    // World position of the venom body's head object (the camera's target); the runner's
    // own position without a body.
    engine::Vec3 GetPlayerTop() const;
    float GetDefaultSpeed() const override;
    void SetTargetSpeed(float speed) override { m_TargetSpeed = speed; }

    // Seconds between two attacks and attack reach for the run's Speed and Range.
    static float AttackInterval(float speed);
    static float AttackReach(float range);

    // The venom body's object and its head parts ("HeadObj", "HeadObj/Head"); nullptr
    // without a body.
    engine::GameObject* VenomObject() const override;
    engine::Transform* VenomHeadObj() const;
    engine::Transform* VenomHead() const;

    void Awake() override;
    void Update() override;

private:
    engine::Routine IHit(float targetX, float targetZ);
    engine::Routine IJump(float targetZ);
    template <typename F>
    void ForEachAttackPlayer(F&& f);
    void ShowAttackPlayer(size_t index);
    void ShowLevelDropTip(int value);

    engine::RoutineId m_HitRoutine;
    engine::RoutineId m_JumpRoutine;
};

}  // namespace game
