// An object pool keyed by template (prefab) name. Spawn hands out a parked copy of the
// template, or instantiates a new one when none is parked; Despawn switches a copy off and
// parks it under a node (the pool's own object by default) for the next Spawn. Once every
// template has been spawned as many times at once as play needs (or prewarmed), spawning
// and despawning create no objects and allocate nothing.
//
// A spawned copy keeps whatever its user changed (text, material, children); Spawn only
// restores the root's local position, rotation and scale to the template's. Copies belong
// to the world's scenes like any object: a copy destroyed elsewhere is simply forgotten.
// The pool is a component, so it lives and dies with its object; parked copies are its
// object's children unless parked elsewhere.
//
// Editor fields: m_PathPrefix (put before every template name to make its resource path,
// e.g. "Effects/"), m_Templates (names prewarmed when the pool wakes), m_PrewarmCount
// (copies of each), m_PrewarmCounts (copies by template, in m_Templates' order, for the
// templates play needs more of at once; those past its end take m_PrewarmCount), m_WakeOnPrewarm (each prewarmed copy switched on and off once, so its
// Awake runs when the pool wakes instead of at its first Spawn in play), m_ParkNode (where
// Despawn parks by default; the pool's object if empty).
#pragma once

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Resources;

class ObjectPool : public Component {
public:
    ObjectPool() = default;
    explicit ObjectPool(Resources& resources) : m_Resources(&resources) {}

    // A copy of the template, active, under parent (nullptr: a root of the loaded scene).
    // nullptr (logged once per template) when the template cannot be built.
    GameObject* Spawn(std::string_view templateName, Transform* parent = nullptr);
    // Switches the copy off and parks it under parkNode (nullptr: this pool's object). An
    // object that did not come from this pool is destroyed instead (logged).
    void Despawn(GameObject& object, Transform* parkNode = nullptr);
    // Makes sure at least count copies of the template exist, parked. With wake, each new
    // copy is switched on and off once, so its Awake (and whatever that builds) happens now
    // rather than at its first Spawn in the middle of play.
    void Prewarm(std::string_view templateName, int count, bool wake = false);

    int ParkedCount(std::string_view templateName) const;
    int CreatedCount() const { return m_Created; }  // copies instantiated so far
    // Copies handed out by Spawn so far: of one template, or of all.
    int SpawnCount(std::string_view templateName) const;
    int SpawnCount() const { return m_Spawned; }

    std::string m_PathPrefix;
    std::vector<std::string> m_Templates;
    int m_PrewarmCount = 0;
    std::vector<int> m_PrewarmCounts;
    bool m_WakeOnPrewarm = false;
    WeakRef<GameObject> m_ParkNode;

    void Awake() override;

private:
    struct Entry {
        std::string name;
        std::vector<WeakRef<GameObject>> parked;
        Vec3 position{0};
        Quat rotation{1, 0, 0, 0};
        Vec3 scale{1};
        int spawned = 0;
    };
    Entry& EntryFor(std::string_view templateName);
    GameObject* Create(Entry& entry);

    Resources* m_Resources = nullptr;  // nullptr: Resources::Global()
    std::map<std::string, std::unique_ptr<Entry>, std::less<>> m_Entries;
    int m_Created = 0;
    int m_Spawned = 0;
};

// Marks a copy made by a pool: which template it is and whether it is parked. Added by the
// pool; do not add it yourself.
class PooledObject : public Component {
public:
    const std::string& TemplateName() const { return m_Template; }
    bool IsParked() const { return m_Parked; }
    ObjectPool* Pool() const;

private:
    friend class ObjectPool;
    WeakRef<ObjectPool> m_Pool;
    std::string m_Template;
    bool m_Parked = false;
};

}  // namespace engine
