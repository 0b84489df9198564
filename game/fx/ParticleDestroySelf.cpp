/*
 * Runs one return timer per activation, started on enable and stopped on disable.
 */
#include "game/fx/ParticleDestroySelf.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

namespace game {

void ParticleDestroySelf::Awake() {
    if (particle) return;  // set in content
    particle = engine::WeakRef<engine::ParticleSystem>(GetComponentInChildren<engine::ParticleSystem>(true));
}

void ParticleDestroySelf::OnEnable() {
    // A leftover timer would give the copy back too early.
    StopRoutine(m_Routine);
    m_Routine = StartRoutine(IReturnToPool());
}

void ParticleDestroySelf::OnDisable() { StopRoutine(m_Routine); }

engine::Routine ParticleDestroySelf::IReturnToPool() {
    co_await engine::WaitSeconds(Time);
    // Cleared first, because giving the copy back switches it off and OnDisable would then stop
    // the routine that is still running.
    m_Routine = {};
    engine::Transform* self = &GetTransform();
    if (poolType == PoolType::SFX) SFX::RemoveResources(self);
    else VFX::RemoveResources(self);
}

}  // namespace game
