/*
 * Keeps switched-off copies of templates and reuses them. EntryFor holds one record per template
 * name; Create instantiates a copy, notes its original pose in the record and marks the copy with
 * a PooledObject. Spawn takes from the record's parked list or calls Create, and Despawn uses the
 * marker to find that list again. Prewarm fills the lists ahead of time, and Awake runs it for
 * m_Templates.
 */
#include "engine/assets/ObjectPool.h"

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

ObjectPool* PooledObject::Pool() const { return m_Pool.Get(); }

ObjectPool::Entry& ObjectPool::EntryFor(std::string_view templateName) {
    auto it = m_Entries.find(templateName);
    if (it == m_Entries.end()) {
        // Held by pointer, so an Entry& in Prewarm stays good while code woken there adds other
        // names.
        auto entry = std::make_unique<Entry>();
        entry->name = std::string(templateName);
        it = m_Entries.emplace(entry->name, std::move(entry)).first;
    }
    return *it->second;
}

GameObject* ObjectPool::Create(Entry& entry) {
    Resources& resources = m_Resources ? *m_Resources : Resources::Global();
    ContentErrors errors;
    InstantiateOptions options;
    options.parent = &GetTransform();
    options.world = &GetWorld();
    options.activate = false;  // woken by Spawn, in place
    std::string path = m_PathPrefix + entry.name;
    GameObject* object = resources.Instantiate(path, options, errors);
    if (!object) {
        Log::ErrorOnce("ObjectPool:" + path, "ObjectPool: template '" + path + "' cannot be built");
        errors.Log();
        return nullptr;
    }
    const Transform& t = object->GetTransform();
    // Read while the copy is fresh from its template; Spawn puts this pose back on a reused copy
    // that was moved.
    entry.position = t.LocalPosition();
    entry.rotation = t.LocalRotation();
    entry.scale = t.LocalScale();
    auto& marker = object->AddComponent<PooledObject>();
    marker.m_Pool = WeakRef<ObjectPool>(this);
    marker.m_Template = entry.name;
    ++m_Created;
    return object;
}

GameObject* ObjectPool::Spawn(std::string_view templateName, Transform* parent) {
    Entry& entry = EntryFor(templateName);
    GameObject* object = nullptr;
    // Takes the copy parked last. References to destroyed copies are dropped on the way, so the
    // loop ends with a living copy or an empty list.
    while (!object && !entry.parked.empty()) {
        object = entry.parked.back().Get();  // empty when destroyed elsewhere
        entry.parked.pop_back();
    }
    if (!object) object = Create(entry);
    if (!object) return nullptr;
    ++entry.spawned;
    ++m_Spawned;
    if (auto* marker = object->GetComponent<PooledObject>()) marker->m_Parked = false;
    Transform& t = object->GetTransform();
    t.SetParent(parent, false);
    t.SetLocalPositionAndRotation(entry.position, entry.rotation);
    t.SetLocalScale(entry.scale);
    // Comes last, so whatever wakes finds the object already unparked, under its parent and in its
    // pose.
    object->SetActive(true);
    return object;
}

void ObjectPool::Despawn(GameObject& object, Transform* parkNode) {
    auto* marker = object.GetComponent<PooledObject>();
    if (!marker || marker->Pool() != this) {
        Log::Error("ObjectPool: '{}' did not come from this pool; destroyed instead", object.Name());
        GetWorld().Destroy(object);
        return;
    }
    // A second push would put one copy in the list twice and hand it to two users.
    if (marker->m_Parked) return;  // already back
    marker->m_Parked = true;
    object.SetActive(false);
    if (!parkNode) parkNode = m_ParkNode ? &m_ParkNode->GetTransform() : &GetTransform();
    object.GetTransform().SetParent(parkNode, false);
    EntryFor(marker->m_Template).parked.push_back(WeakRef<GameObject>(object));
}

void ObjectPool::Prewarm(std::string_view templateName, int count, bool wake) {
    Entry& entry = EntryFor(templateName);
    int alive = 0;
    // Counts living parked copies, not those in use: with count 5, 2 parked and 3 handed out, 3
    // more are built.
    for (const auto& ref : entry.parked) alive += ref ? 1 : 0;
    for (; alive < count; ++alive) {
        GameObject* object = Create(entry);
        if (!object) return;
        if (wake) {  // built under this pool's object, so it wakes where the pool is
            object->SetActive(true);
            object->SetActive(false);
        }
        if (m_ParkNode) object->GetTransform().SetParent(&m_ParkNode->GetTransform(), false);
        object->GetComponent<PooledObject>()->m_Parked = true;
        entry.parked.push_back(WeakRef<GameObject>(object));
    }
}

int ObjectPool::SpawnCount(std::string_view templateName) const {
    // Uses find rather than EntryFor, so asking about an unknown name adds no record.
    auto it = m_Entries.find(templateName);
    return it == m_Entries.end() ? 0 : it->second->spawned;
}

int ObjectPool::ParkedCount(std::string_view templateName) const {
    auto it = m_Entries.find(templateName);
    if (it == m_Entries.end()) return 0;
    int n = 0;
    for (const auto& ref : it->second->parked) n += ref ? 1 : 0;
    return n;
}

void ObjectPool::Awake() {
    for (size_t i = 0; i < m_Templates.size(); ++i) {
        // With templates A, B and C, m_PrewarmCounts {4} and m_PrewarmCount 2, A gets 4 and B and
        // C get 2 each. An empty name is skipped but still uses up its place in the counts.
        const int count = i < m_PrewarmCounts.size() ? m_PrewarmCounts[i] : m_PrewarmCount;
        if (!m_Templates[i].empty()) Prewarm(m_Templates[i], count, m_WakeOnPrewarm);
    }
}

void RegisterAssetsComponents(ComponentRegistry& registry) {
    // These strings are the keys that PrefabBuilder looks up in a component's JSON, so renaming
    // one breaks content that uses it.
    registry.Register<ObjectPool>("ObjectPool")
        .Field("m_PathPrefix", &ObjectPool::m_PathPrefix)
        .Field("m_Templates", &ObjectPool::m_Templates)
        .Field("m_PrewarmCount", &ObjectPool::m_PrewarmCount)
        .Field("m_PrewarmCounts", &ObjectPool::m_PrewarmCounts)
        .Field("m_WakeOnPrewarm", &ObjectPool::m_WakeOnPrewarm)
        .Field("m_ParkNode", &ObjectPool::m_ParkNode);
}

}  // namespace engine
