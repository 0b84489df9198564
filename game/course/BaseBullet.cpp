/*
 * Runs a bullet's life from being enabled to being returned, either by the Life timer or by a hit.
 * Both ways end in Return, and m_Life holds the timer so that a hit, a disable or a new enable can
 * cancel it.
 */
#include "game/course/BaseBullet.h"

#include "engine/assets/ObjectPool.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/fx/EffectPools.h"

namespace game {

void BaseBullet::Awake() {
    Collider = GetComponent<engine::CapsuleCollider>();
    rigidbody = GetComponent<engine::Rigidbody>();
}

void BaseBullet::Reset() {
    if (engine::Rigidbody* rb = rigidbody.Get()) {
        rb->SetVelocity(engine::Vec3(0));
        rb->SetAngularVelocity(engine::Vec3(0));
    }
}

void BaseBullet::OnEnable() {
    // A timer left from an earlier use would return the bullet too soon, so it is stopped before a
    // new one starts.
    StopRoutine(m_Life);
    m_Life = StartRoutine(Life());
}

void BaseBullet::OnDisable() { StopRoutine(m_Life); }

engine::Routine BaseBullet::Life() {
    co_await engine::WaitSeconds(LifeTime);
    // Cleared first because Return can switch the object off and so reach OnDisable, which would
    // otherwise stop the routine that is still executing.
    m_Life = {};
    Return();
}

void BaseBullet::OnTriggerEnter(engine::Component& other) {
    (void)other;
    // Several contacts can arrive for one bullet; after the first has returned it, the rest must
    // not cost damage again.
    if (!GetGameObject().IsActiveInHierarchy()) return;
    if (IBulletTarget::Inst) IBulletTarget::Inst->AdjustNum(-m_Damage);
    if (engine::Transform* fx = VFX::GetResources("Attacked")) fx->SetPosition(GetTransform().Position());
    StopRoutine(m_Life);
    Return();
}

void BaseBullet::Return() {
    engine::GameObject& self = GetGameObject();
    auto* pooled = self.GetComponent<engine::PooledObject>();
    if (engine::ObjectPool* pool = pooled ? pooled->Pool() : nullptr)
        pool->Despawn(self);
    else
        self.SetActive(false);
}

}  // namespace game
