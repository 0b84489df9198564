#include "game/fx/EffectPools.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"

#include "engine/assets/ObjectPool.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/foundation/DataContral.h"

#include <vector>

namespace game {
namespace {

engine::ObjectPool* LivePool(const engine::WeakRef<engine::ObjectPool>& pool, bool isDestroy) {
    if (isDestroy) return nullptr;
    engine::ObjectPool* p = pool.Get();
    return (p && !p->GetGameObject().IsDestroying()) ? p : nullptr;
}

engine::Transform* Take(engine::ObjectPool* pool, std::string_view name, engine::Transform* parent) {
    if (!pool) return nullptr;
    engine::GameObject* object = pool->Spawn(name, parent);
    return object ? &object->GetTransform() : nullptr;
}

void GiveBack(engine::ObjectPool* pool, const engine::WeakRef<engine::GameObject>& tra, engine::Transform* object) {
    if (!object) return;
    engine::GameObject& go = object->GetGameObject();
    auto* marker = go.GetComponent<engine::PooledObject>();
    if (!pool || !marker || marker->Pool() != pool) {
        if (marker && marker->Pool()) {
            marker->Pool()->Despawn(go);  // handed to the wrong front-end: back to its own pool
        } else if (!go.IsDestroying()) {
            // Its pool died with its scene while the copy lived on under another parent.
            go.GetWorld().Destroy(go);
        }
        return;
    }
    engine::GameObject* park = tra.Get();
    pool->Despawn(go, park ? &park->GetTransform() : nullptr);
}

// Binds the static state to this component's pool; false (logged) when there is none.
bool Bind(engine::Component& self, const char* what, engine::WeakRef<engine::ObjectPool>& pool,
          engine::WeakRef<engine::GameObject>& tra) {
    auto* p = self.GetComponent<engine::ObjectPool>();
    if (!p) engine::Log::Error("{}: '{}' has no ObjectPool beside it; requests return nothing", what, self.Name());
    pool = engine::WeakRef<engine::ObjectPool>(p);
    tra = engine::WeakRef<engine::GameObject>(self.GetGameObject());
    return p != nullptr;
}

}  // namespace

// ---- VFX ----

engine::Transform* VFX::GetResources(std::string_view Name, engine::Transform* parent) {
    return Take(LivePool(pool, IsDestroy), Name, parent);
}

engine::Transform* VFX::GetResources(std::string_view Name) { return GetResources(Name, nullptr); }

engine::Transform* VFX::GetTentacle(engine::Transform* parent) { return GetResources(TentacleName, parent); }

void VFX::RemoveResources(engine::Transform* tra) { GiveBack(LivePool(pool, IsDestroy), Tra, tra); }

void VFX::RemoveTentacle(engine::Transform* tra) { RemoveResources(tra); }

void VFX::Awake() {
    // The tentacle copies are woken here: a walking body takes them at every step, and a
    // first wake mid-run would look its bones up then.
    if (Bind(*this, "VFX", pool, Tra) && TentaclePrewarm > 0) pool.Get()->Prewarm(TentacleName, TentaclePrewarm, true);
    IsDestroy = false;
    TentacleQueue = {};
}

void VFX::OnDestroy() {
    // A newer pool (the next scene's) may already be bound; only the bound one resets.
    if (Tra.Get() == &GetGameObject() || !Tra) IsDestroy = true;
}

// ---- SFX ----

engine::Transform* SFX::ShowSound(std::string_view Name) {
    engine::ObjectPool* p = LivePool(pool, IsDestroy);
    if (!p) return nullptr;
    const PlayerInfo* player = DataContral::playerData.get();
    if (player && !player->HasMusic) return nullptr;
    engine::GameObject* park = Tra.Get();
    return Take(p, Name, park ? &park->GetTransform() : nullptr);
}

void SFX::RemoveResources(engine::Transform* tra) { GiveBack(LivePool(pool, IsDestroy), Tra, tra); }

void SFX::Awake() {
    // One sound pool for the whole game: a second one (a boot scene entered again) leaves.
    if (engine::ObjectPool* live = LivePool(pool, IsDestroy); live && &live->GetGameObject() != &GetGameObject()) {
        engine::Log::Info("SFX: a sound pool already exists; '{}' is dropped", Name());
        GetWorld().Destroy(GetGameObject());
        return;
    }
    GetWorld().DontDestroyOnLoad(GetGameObject());
    Bind(*this, "SFX", pool, Tra);
    IsDestroy = false;
    // The prewarmed sounds' clips are read now, not at their first play in the middle of a run.
    if (auto* audio = GetWorld().GetSystem<engine::Audio>()) {
        std::vector<engine::AudioSource*> sources;
        GetGameObject().GetComponentsInChildren(sources, true);
        for (const engine::AudioSource* source : sources)
            if (!source->clip.empty()) audio->Preload(source->clip);
    }
}

void SFX::OnDestroy() {
    if (Tra.Get() == &GetGameObject() || !Tra) IsDestroy = true;
}

}  // namespace game
