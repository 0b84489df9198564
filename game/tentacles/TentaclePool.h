// Where walking tentacles come from and go back to: the effects pool's template
// "Tentacl_UV". Owners call these two functions only, so the pool behind them can change
// without touching the rig.
#pragma once

namespace engine {
class GameObject;
class ObjectPool;
class Transform;
}  // namespace engine

namespace game {

class BaseTentacle;

struct TentaclePool {
    static constexpr const char* TemplateName = "Tentacl_UV";

    // The pool used from now on (nullptr: none; requests then yield nothing).
    static void SetPool(engine::ObjectPool* pool);
    static engine::ObjectPool* Pool();

    // A pooled tentacle under parent, active; nullptr while there is no pool or the
    // template cannot be built.
    static BaseTentacle* GetTentacle(engine::Transform* parent);
    // Back to the pool (switched off and parked); destroyed when there is no pool.
    static void RemoveTentacle(engine::Transform& tra);
};

}  // namespace game
