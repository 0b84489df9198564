// Put on every pooled effect, label and sound template: each time the copy is taken from
// its pool (activated) it waits Time seconds of scaled game time and gives itself back to
// the pool named by poolType, parked under that pool's node. Given back or switched off
// earlier, the wait ends with it; the next activation starts a fresh wait.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/fx/EffectPools.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class ParticleDestroySelf : public engine::Component {
public:
    PoolType poolType = PoolType::VFX;
    engine::WeakRef<engine::ParticleSystem> particle;  // its own, or the first among its children
    float Time = 1.0f;  // seconds out of the pool, scaled game time

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine IReturnToPool();
    engine::RoutineId m_Routine;
};

}  // namespace game
