// The creature of the free world: steered with the scene's on-screen joystick (velocity set
// in each fixed step from the joystick's value), it catches people with its arm while it
// has free capacity, carries them (the free model's carried list, oldest first) and
// delivers them at the nest (VenomBase). Standing on an area collects its stack, standing
// on a lock pays money into it (flying "FlyDiamond" objects of at most 5 each).
//
// Children beyond the body's: "ShowRande" (reach ring, shown while attacking), "Trigger"
// (sphere trigger of radius 4.5 on the people's layer mask), "Arrow" (the guide arrow).
// Frozen (IsPause) from creation until Init.
//
// Load and capacity: MeatNum = the carried people's MeatNum summed; Capacity = 20 while a
// capacity buff runs, else the Capacity upgrade's value; a catch is refused once
// FreeSpace = Capacity - MeatNum is 0 or less, so the last catch may overfill.
#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "game/course/BaseBullet.h"
#include "game/tentacles/AttackVenom.h"

#include <functional>
#include <vector>

namespace engine {
class Collider;
class Rigidbody;
class SphereCollider;
namespace ui {
class Joystick;
}
}  // namespace engine

namespace game {

class Click;
class Unlock;

class FreeVenom : public AttackVenom, public IBulletTarget {
public:
    static inline FreeVenom* Inst = nullptr;
    static constexpr float TriggerRadius = 4.5f;    // MaxDistance - 1.5
    static constexpr float RangeRadius = 2.925f;    // (MaxDistance - 1.5) x PlayerScale
    static constexpr float LoseDistance = 3.9f;     // MaxDistance x PlayerScale
    static constexpr float BuffCapacity = 20.0f;
    static constexpr float CollectSeconds = 0.05f;  // between two items taken off an area

    engine::WeakRef<engine::ui::Joystick> joystick;
    int Speed = 300;  // velocity = joystick value x Speed x fixed step (6 m/s at full tilt)
    engine::Rigidbody* rigidbody = nullptr;
    engine::RoutineId iReleaseResources;
    engine::Transform* ShowRande = nullptr;
    engine::RoutineId iTriggerCB;
    engine::Transform* Arrow = nullptr;
    engine::SphereCollider* Trigger = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;

    void Init() override;
    int GetInitNum() override;
    void EnterAttackRange(Attacked* ai) override;
    void FinishAttack(Attacked* attacked) override;
    void ChackRange() override;
    bool IsFull() override { return MeatNum() >= Capacity(); }
    float GetAttackTime(float hp) override;
    bool IsLose(engine::Transform& target) override;
    void AdjustNum(int num) override;
    void OnNumRefresh(bool isInit) override;

    int Capacity() const;
    int MeatNum() const;
    int FreeSpace() const { return Capacity() - MeatNum(); }
    void RefreshCapacity();
    void TriggerEnter(Click* click);
    void TriggerExit();
    // Points the guide arrow at tra and shows it exactly while state() holds.
    void SetArrowTarget(engine::Transform* tra, std::function<bool()> state);
    void StopInput();
    void RestoreInput();
    void Death();
    void Hurt();

    // One joystick value (x right, y forward), length 0..1.
    void OnJoystick(engine::Vec2 v);
    void OnTriggerEnter(engine::Component& other) override;

private:
    engine::Routine IGetMeat(engine::WeakRef<Click> click);
    engine::Routine IReleaseResources(engine::WeakRef<Unlock> unlock);
    void CreatObj(Unlock& unlock, int num);
    void RefreshArrow();

    std::vector<engine::Collider*> m_Overlaps;
    engine::WeakRef<engine::GameObject> m_ArrowTarget;
    std::function<bool()> m_ArrowState;
};

}  // namespace game
