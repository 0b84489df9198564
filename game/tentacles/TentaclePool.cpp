/*
 * Hands tentacles out from one shared object pool and takes them back. The pool is held by weak
 * reference, and both directions look it up through the same test.
 */
#include "game/tentacles/TentaclePool.h"

#include "engine/assets/ObjectPool.h"
#include "engine/core/World.h"
#include "game/tentacles/BaseTentacle.h"

namespace game {
namespace {
engine::WeakRef<engine::ObjectPool> s_Pool;
}

void TentaclePool::SetPool(engine::ObjectPool* pool) { s_Pool = pool; }

engine::ObjectPool* TentaclePool::Pool() {
    engine::ObjectPool* pool = s_Pool.Get();
    // The weak reference can still yield a pool whose object is being torn down, so that case
    // counts as having no pool.
    return pool && !pool->GetGameObject().IsDestroying() ? pool : nullptr;
}

BaseTentacle* TentaclePool::GetTentacle(engine::Transform* parent) {
    engine::ObjectPool* pool = Pool();
    if (!pool) return nullptr;
    engine::GameObject* object = pool->Spawn(TemplateName, parent);
    return object ? object->GetComponent<BaseTentacle>() : nullptr;
}

void TentaclePool::RemoveTentacle(engine::Transform& tra) {
    engine::GameObject& object = tra.GetGameObject();
    if (engine::ObjectPool* pool = Pool()) pool->Despawn(object);
    else if (!object.IsDestroying()) object.GetWorld().Destroy(object);
}

}  // namespace game
