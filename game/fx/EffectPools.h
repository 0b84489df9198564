// The game's two object pools, addressed by template name: VFX (visual effects, floating
// labels, tentacles and small pooled props; one per scene, dies with it) and SFX (sound
// objects; one for the whole run of the game, kept across scene loads). Each is a component
// placed beside an engine::ObjectPool on the same object; all their state is static, so any
// code reaches them as VFX::GetResources("Death") or SFX::ShowSound("Click").
//
// Template names become resource paths through the pool's m_PathPrefix: the shipped pool
// prefabs "Pools/VFX" and "Pools/SFX" use "Effects/" and "Sounds/", so "Death" is
// content/resources/Effects/Death.json and "Click" content/resources/Sounds/Click.json.
//
// Returned nodes belong to the pool: do not keep them after giving them back, and
// re-initialise what you change (position, scale, text, material), since a copy keeps it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <queue>
#include <string_view>

namespace engine {
class ObjectPool;
class Transform;
class GameObject;
}  // namespace engine

namespace game {

// Which pool a self-returning object goes back to.
enum class PoolType : int { VFX = 0, SFX = 1 };

class VFX : public engine::Component {
public:
    static constexpr const char* TentacleName = "Tentacl_UV";

    static inline engine::WeakRef<engine::ObjectPool> pool;
    static inline engine::WeakRef<engine::GameObject> Tra;  // the pool's node; returned copies park here
    static inline bool IsDestroy = false;                   // the pool object is gone (scene unloading)
    static inline std::queue<engine::Transform*> TentacleQueue;

    // Tentacles built when the pool wakes (the scene's load), so that bodies growing and
    // stepping during a run take parked copies instead of building new ones.
    int TentaclePrewarm = 0;

    // A copy of the template under parent (nullptr: a root of the loaded scene), active;
    // nullptr while the pool is gone or when the template cannot be built.
    static engine::Transform* GetResources(std::string_view Name, engine::Transform* parent);
    static engine::Transform* GetResources(std::string_view Name);
    static engine::Transform* GetTentacle(engine::Transform* parent);
    // Gives the copy back: switched off and parked under Tra. A copy whose pool is gone is
    // destroyed instead (it may have outlived its scene under a persistent parent).
    static void RemoveResources(engine::Transform* tra);
    static void RemoveTentacle(engine::Transform* tra);

    void Awake() override;
    void OnDestroy() override;
};

class SFX : public engine::Component {
public:
    static inline engine::WeakRef<engine::ObjectPool> pool;
    static inline engine::WeakRef<engine::GameObject> Tra;
    static inline bool IsDestroy = false;

    // The sound object, playing (its AudioSource plays on activation), kept under the sound
    // pool's own persistent node so a scene load does not cut it; nullptr when the pool is
    // gone or the player switched sound off (PlayerInfo::HasMusic; on when no record is
    // loaded). It gives itself back through its ParticleDestroySelf.
    static engine::Transform* ShowSound(std::string_view Name);
    static void RemoveResources(engine::Transform* tra);

    // Moves its object into the persistent scene. A second SFX while one is alive destroys
    // its own object instead (there is one sound pool for the whole game).
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game
