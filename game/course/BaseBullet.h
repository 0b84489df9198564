// A projectile the shooting people of the free world fire at the creature. Pooled: each time
// it is taken from its pool it returns there 1 s later unless it hits something first; a hit
// on any body costs the creature Damage (IBulletTarget), shows the
// "Attacked" effect where the bullet was, and returns the bullet at once. The shooter calls
// Reset() before pushing it. Outside a pool "returns" means switched off.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/routine/Routine.h"

namespace game {

// The body the bullets are aimed at: the free world's creature implements it and sets Inst
// while it exists. None: a hit only shows its effect.
class IBulletTarget {
public:
    static inline IBulletTarget* Inst = nullptr;
    virtual ~IBulletTarget() = default;
    // A hit passes -Damage.
    virtual void AdjustNum(int value) = 0;
};

}  // namespace game

namespace engine {
class CapsuleCollider;
class GameObject;
class Rigidbody;
}  // namespace engine

namespace game {

class BaseBullet : public engine::Component {
public:
    static constexpr float LifeTime = 1.0f;  // seconds of game time

    int m_Damage = 0;
    engine::WeakRef<engine::GameObject> effect;  // kept for content; not read
    engine::WeakRef<engine::CapsuleCollider> Collider;
    engine::WeakRef<engine::Rigidbody> rigidbody;

    int Damage() const { return m_Damage; }
    void SetDamage(int damage) { m_Damage = damage; }

    // Zero linear and angular velocity.
    void Reset();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Component& other) override;

private:
    engine::Routine Life();
    void Return();
    engine::RoutineId m_Life;
};

}  // namespace game
