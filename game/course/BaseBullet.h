// A projectile the shooting people of the free world fire at the creature. Pooled: each time
// it is taken from its pool it returns there 1 s later unless it hits something first; a hit
// on any body costs the creature Damage (CourseSeams::FreeVenomAdjustNum), shows the
// "Attacked" effect where the bullet was, and returns the bullet at once. The shooter calls
// Reset() before pushing it. Outside a pool "returns" means switched off.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/routine/Routine.h"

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
