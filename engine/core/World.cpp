/*
 * Drives a world of objects, components, systems and scenes through a fixed frame order. Tick
 * starts newly enabled components, runs fixed steps, update and late update with the system hooks
 * between them, then frees what was marked for destruction and performs a pending scene load.
 * Activation changes put components in and out of the start queue and the phase lists, while
 * Destroy and LoadScene mostly record a request that the end of the frame carries out. Queues hold
 * handles, resolved at the time of use, so an entry whose target has gone is skipped.
 */
#include "engine/core/World.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace engine {
namespace {
World* g_Current = nullptr;
}

World* World::Current() { return g_Current; }

World::World(uint64_t seed)
    : m_Random(seed),
      m_Routines(m_Time),
      m_Active(std::make_unique<Scene>("Untitled")),
      m_Persistent(std::make_unique<Scene>("DontDestroyOnLoad", true)) {
    for (auto& list : m_PhaseLists) list.reserve(1024);
    m_StartQueue.reserve(256);
    m_StartBatch.reserve(256);
    m_DestroyObjects.reserve(128);
    m_DestroyComponents.reserve(64);
    m_DestroyBatch.reserve(128);
    // Worlds can nest: the newest becomes current, and its destructor hands the role back to the
    // one remembered here.
    m_PreviousCurrent = g_Current;
    g_Current = this;
}

World::~World() {
    // Objects go first, while the systems still exist to hear about each destroyed component.
    // Taking the last root until none remain also covers roots that an OnDestroy adds to the scene
    // being emptied.
    for (Scene* scene : {m_Active.get(), m_Persistent.get()}) {
        while (!scene->Roots().empty()) DestroyImmediate(*scene->Roots().back());
    }
    FlushDestroyed();
    m_Routines.StopAll();
    // Systems are released from last to first, the reverse of their order, with the lookups
    // emptied before each one goes.
    while (!m_Systems.empty()) {
        m_SystemLookups.clear();
        m_Systems.pop_back();
    }
    m_SystemLookups.clear();
    if (g_Current == this) g_Current = m_PreviousCurrent;
}

// ---- objects ----

GameObject& World::CreateObject(std::string name, Transform* parent) {
    auto* object = new GameObject(*this, std::move(name));  // owned by the world until DestroyTree
    ++m_ObjectCount;
    if (parent) {
        object->m_Transform.m_Parent = parent;
        parent->m_Children.push_back(&object->m_Transform);
        // Copying the flag is enough, since a new object has no components to wake yet.
        object->m_ActiveInHierarchy = parent->GetGameObject().IsActiveInHierarchy();
    } else {
        m_Active->AddRoot(*object);
    }
    return *object;
}

// Only marks and queues; the memory stays valid until FlushDestroyed. A repeated call, or one for
// a descendant of an object already marked, returns at once.
void World::Destroy(GameObject& object) {
    if (object.m_Destroying) return;
    // The whole subtree reads as destroying from now on.
    struct Marker {
        static void Mark(GameObject& o) {
            o.m_Destroying = true;
            for (Transform* child : o.GetTransform().Children()) Mark(child->GetGameObject());
        }
    };
    Marker::Mark(object);
    m_DestroyObjects.push_back(object.Handle());
}

void World::Destroy(Component& component) {
    if (component.m_Destroying) return;
    component.m_Destroying = true;
    m_DestroyComponents.push_back(component.Handle());
}

void World::DestroyImmediate(GameObject& object) {
    object.m_Destroying = true;
    DestroyTree(object);
}

// Moves the whole tree, because scenes list only roots: calling this for a child carries its root
// and siblings along.
void World::DontDestroyOnLoad(GameObject& object) {
    GameObject& root = object.GetTransform().Root().GetGameObject();
    if (root.m_Scene == m_Persistent.get()) return;
    if (root.m_Scene) root.m_Scene->RemoveRoot(root);
    m_Persistent->AddRoot(root);
}

GameObject* World::Find(std::string_view path) const {
    for (const Scene* scene : {m_Active.get(), m_Persistent.get()}) {
        GameObject* found = scene->Find(path);
        // An inactive match in the active scene does not end the search; the persistent scene is
        // still tried.
        if (found && found->IsActiveInHierarchy()) return found;
    }
    return nullptr;
}

GameObject* World::FindIncludingInactive(std::string_view path) const {
    for (const Scene* scene : {m_Active.get(), m_Persistent.get()})
        if (GameObject* found = scene->Find(path)) return found;
    return nullptr;
}

// ---- lifecycle ----

void World::OnComponentAttached(Component& c) {
    GameObject& owner = c.GetGameObject();
    if (!owner.IsActiveInHierarchy() || owner.m_Destroying) return;  // awoken when activated
    c.m_Awoken = true;
    c.Awake();
    // Awake may have disabled, destroyed or deactivated the component, or already enabled it, so
    // everything is checked again.
    if (c.m_Enabled && !c.m_Live && !c.m_Destroying && owner.IsActiveInHierarchy()) EnableComponent(c);
}

// The first enable leads through the start queue, and RunStarts adds the component to the phases
// after Start. Later enables find m_Started set and join the phases directly.
void World::EnableComponent(Component& c) {
    if (c.m_Live) return;
    c.m_Live = true;
    c.OnEnable();
    if (!c.m_Live) return;  // OnEnable switched it off again
    if (c.m_Started) {
        AddToPhases(c);
    } else if (!c.m_StartQueued) {
        // Switching off and on again before Start must not queue the component twice.
        c.m_StartQueued = true;
        m_StartQueue.push_back(c.Handle());
    }
}

void World::DisableComponent(Component& c) {
    if (!c.m_Live) return;
    // Cleared before OnDisable runs, so a nested disable from that hook returns early.
    c.m_Live = false;
    RemoveFromPhases(c);
    c.OnDisable();
}

void World::RefreshActive(GameObject& object) {
    Transform* parent = object.GetTransform().Parent();
    ActivateTree(object, parent ? parent->GetGameObject().IsActiveInHierarchy() : true);
}

// Applies the combined state downwards and stops where nothing changes: under an active parent, an
// object whose own flag is off becomes inactive, and a child that was already inactive ends its
// branch. The loops use indices because hooks may add components or children while they run.
void World::ActivateTree(GameObject& object, bool parentActive) {
    bool active = parentActive && object.m_ActiveSelf;
    if (active == object.m_ActiveInHierarchy) return;
    object.m_ActiveInHierarchy = active;
    for (size_t i = 0; i < object.m_Components.size(); ++i) {
        Component& c = *object.m_Components[i];
        if (c.m_Destroying) continue;
        if (active) {
            if (!c.m_Awoken) {
                c.m_Awoken = true;
                c.Awake();
            }
            // Awake can deactivate this same object, so the current flag is read instead of the
            // local one. The children below get the current flag for the same reason.
            if (c.m_Enabled && object.m_ActiveInHierarchy) EnableComponent(c);
        } else {
            DisableComponent(c);
            // Routines stop on deactivation even for a component that was not live, which
            // DisableComponent would skip.
            m_Routines.StopAllOf(c.Handle());
        }
    }
    const auto& children = object.GetTransform().Children();
    for (size_t i = 0; i < children.size(); ++i)
        ActivateTree(children[i]->GetGameObject(), object.m_ActiveInHierarchy);
}

// Bit p of m_Phases selects list p, so a value of 5 (binary 101) joins lists 0 and 2. A slot of -1
// means not listed, and the test keeps a component from being added twice.
void World::AddToPhases(Component& c) {
    for (int p = 0; p < 3; ++p) {
        uint8_t bit = uint8_t(1u << p);
        if ((c.m_Phases & bit) && c.m_PhaseSlot[p] < 0) {
            c.m_PhaseSlot[p] = int(m_PhaseLists[p].size());
            m_PhaseLists[p].push_back(&c);
        }
    }
}

void World::RemoveFromPhases(Component& c) {
    for (int p = 0; p < 3; ++p) {
        if (c.m_PhaseSlot[p] >= 0) {
            // The entry is blanked instead of erased, because RunPhase may be walking this list
            // and the other components' slots must stay correct. CompactPhase closes the gap
            // later.
            m_PhaseLists[p][size_t(c.m_PhaseSlot[p])] = nullptr;
            c.m_PhaseSlot[p] = -1;
            m_PhaseDirty[p] = true;
        }
    }
}

void World::RunStarts() {
    // Components enabled during these Starts wait for the next frame.
    m_StartBatch.swap(m_StartQueue);
    for (HandleId id : m_StartBatch) {
        auto* c = static_cast<Component*>(HandleTable::Resolve(id));
        if (!c) continue;
        c->m_StartQueued = false;
        if (c->m_Started || !c->m_Live) continue;  // re-queued when it is enabled again
        c->m_Started = true;
        c->Start();
        // Start may have switched the component off; if it also switched it on again, the slot
        // test in AddToPhases prevents a second entry.
        if (c->m_Live) AddToPhases(*c);
    }
    m_StartBatch.clear();
}

void World::RunPhase(Phase phase) {
    auto& list = m_PhaseLists[phase];
    uint8_t bit = uint8_t(1u << phase);
    size_t count = list.size();  // components added during the pass run next frame
    for (size_t i = 0; i < count; ++i) {
        // Read by index on each turn, since a hook can append to the list and move its storage, or
        // blank entries further on.
        Component* c = list[i];
        if (!c) continue;
        switch (phase) {
            case FixedPhase: c->FixedUpdate(); break;
            case UpdatePhase: c->Update(); break;
            case LatePhase: c->LateUpdate(); break;
        }
        if (!(c->m_Phases & bit) && list[i] == c) {  // the base hook ran: not overridden
            list[i] = nullptr;
            c->m_PhaseSlot[phase] = -1;
            m_PhaseDirty[phase] = true;
        }
    }
    CompactPhase(phase);
}

// Closes gaps in place and keeps the order: [A, null, C] becomes [A, C], with C's slot going from
// 2 to 1. RunPhase calls it after its loop, when no index into the list is in use.
void World::CompactPhase(Phase phase) {
    if (!m_PhaseDirty[phase]) return;
    auto& list = m_PhaseLists[phase];
    size_t out = 0;
    for (Component* c : list) {
        if (!c) continue;
        c->m_PhaseSlot[phase] = int(out);
        list[out++] = c;
    }
    list.resize(out);
    m_PhaseDirty[phase] = false;
}

// ---- destruction ----

void World::FlushDestroyed() {
    // Repeats until both queues are empty, because OnDestroy may request more destruction.
    while (!m_DestroyComponents.empty() || !m_DestroyObjects.empty()) {
        // Swapping with the empty batch lets hooks push into the queue without disturbing the list
        // being walked.
        m_DestroyBatch.swap(m_DestroyComponents);
        for (HandleId id : m_DestroyBatch)
            if (auto* c = static_cast<Component*>(HandleTable::Resolve(id))) DestroyComponentNow(*c);
        m_DestroyBatch.clear();
        m_DestroyBatch.swap(m_DestroyObjects);
        for (HandleId id : m_DestroyBatch)
            if (auto* o = static_cast<GameObject*>(HandleTable::Resolve(id))) DestroyTree(*o);
        m_DestroyBatch.clear();
    }
}

void World::DestroyComponentNow(Component& c) {
    c.m_Destroying = true;
    DisableComponent(c);
    m_Routines.StopAllOf(c.Handle());
    // A component that never had Awake gets no OnDestroy, but the systems are told either way.
    if (c.m_Awoken) c.OnDestroy();
    for (auto& system : m_Systems) system->OnComponentDestroyed(*this, c);
    auto& list = c.GetGameObject().m_Components;
    // Searched for only now, since the hooks above may have changed the list. The reference c must
    // not be used after the erase.
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);
}

void World::DestroyTree(GameObject& object) {
    // Switch the subtree off first (OnDisable), then OnDestroy everything, then free it.
    object.m_ActiveSelf = false;
    ActivateTree(object, false);

    struct Walk {
        // Visits parents before children and frees nothing, so every OnDestroy in the subtree can
        // still reach the other objects in it.
        static void Notify(World& world, GameObject& o) {
            o.m_Destroying = true;
            for (size_t i = 0; i < o.m_Components.size(); ++i) {
                Component& c = *o.m_Components[i];
                c.m_Destroying = true;
                world.m_Routines.StopAllOf(c.Handle());
                if (c.m_Awoken) c.OnDestroy();
                for (auto& system : world.m_Systems) system->OnComponentDestroyed(world, c);
            }
            const auto& children = o.GetTransform().Children();
            for (size_t i = 0; i < children.size(); ++i) Notify(world, children[i]->GetGameObject());
        }
        // Frees children before their parent, taking each off the list first so that the list
        // holds no pointer to a deleted child.
        static void Free(World& world, GameObject* o) {
            auto& children = o->m_Transform.m_Children;
            while (!children.empty()) {
                GameObject* child = &children.back()->GetGameObject();
                children.pop_back();
                Free(world, child);
            }
            --world.m_ObjectCount;
            delete o;
        }
    };
    Walk::Notify(*this, object);

    Transform& t = object.GetTransform();
    // Unhooked before freeing, so neither the parent nor the scene keeps a pointer to the dead
    // object.
    if (t.Parent()) t.Parent()->RemoveChild(&t);
    else if (object.m_Scene) object.m_Scene->RemoveRoot(object);
    t.m_Parent = nullptr;
    Walk::Free(*this, &object);
}

// ---- scenes ----

void World::RegisterScene(const std::string& name, SceneBuilder builder) { m_Builders[name] = std::move(builder); }

bool World::HasScene(const std::string& name) const {
    return m_Builders.count(name) > 0 || (m_Fallback && m_FallbackExists && m_FallbackExists(name));
}

bool World::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("LoadScene: no scene named '{}'", name);
        return false;
    }
    // Only the name is stored; Tick loads it at the end of the frame. A later request in the same
    // frame replaces this one.
    m_PendingScene = name;
    return true;
}

bool World::LoadSceneNow(const std::string& name) {
    if (!LoadScene(name)) return false;
    FinishSceneLoad();
    return true;
}

void World::FinishSceneLoad() {
    std::string name = std::move(m_PendingScene);
    // A moved-from string has unspecified content, so it is emptied explicitly. Clearing before
    // the build also lets a builder request another scene, which then stays pending.
    m_PendingScene.clear();
    for (auto& system : m_Systems) system->OnSceneUnloading(*this, *m_Active);
    while (!m_Active->Roots().empty()) DestroyImmediate(*m_Active->Roots().back());
    FlushDestroyed();
    // The old scene is replaced only once its roots are gone. Builders run after this, so the root
    // objects they create land in the new scene.
    m_Active = std::make_unique<Scene>(name);
    bool built;
    auto it = m_Builders.find(name);
    if (it != m_Builders.end()) built = it->second(*this, name);
    else built = m_Fallback(*this, name);
    if (!built) Log::Error("LoadScene: scene '{}' could not be built; it is left empty", name);
    for (auto& system : m_Systems) system->OnSceneLoaded(*this, *m_Active);
}

// ---- frame loop ----

void World::InsertSystem(std::unique_ptr<WorldSystem> system) {
    int order = system->Order();
    // upper_bound places a system after those of equal order: with orders 0, 10, 10, another 10
    // goes in at index 3, so ties run in insertion order.
    auto it = std::upper_bound(m_Systems.begin(), m_Systems.end(), order,
                               [](int o, const std::unique_ptr<WorldSystem>& s) { return o < s->Order(); });
    m_Systems.insert(it, std::move(system));
    m_SystemLookups.clear();
}

void World::Tick(float dt, float realDt) {
    if (dt < 0) dt = 0;
    // A negative realDt means the real clock follows the frame delta.
    if (realDt < 0) realDt = dt;
    ++m_Time.frameCount;
    m_Time.unscaledDeltaTime = dt;
    m_Time.deltaTime = dt * m_Time.timeScale;
    m_Time.time += m_Time.deltaTime;
    m_Time.unscaledTime += dt;
    m_Time.realtimeSinceStartup += realDt;

    RunStarts();
    for (auto& system : m_Systems) system->OnFrameBegin(*this);

    // Unused time carries over: at scale 1 with 0.02 s steps, a 0.05 s frame runs two steps and
    // leaves 0.01 s, so the next such frame runs three. The cap limits a 2 s frame to a third of a
    // second, about 16 steps, though the scaled clock above still advances by the full 2 s.
    m_FixedAccumulator += double(std::min(dt, m_Time.maximumDeltaTime) * m_Time.timeScale);
    const double fixedDt = m_Time.fixedDeltaTime;
    float frameDelta = m_Time.deltaTime;
    // The small tolerance stops rounding error from pushing a due step into the next frame.
    while (m_FixedAccumulator + 1e-9 >= fixedDt) {
        m_FixedAccumulator -= fixedDt;
        m_Time.inFixedStep = true;
        m_Time.deltaTime = m_Time.fixedDeltaTime;
        RunPhase(FixedPhase);
        for (auto& system : m_Systems) system->OnFixedStep(*this);
        m_Routines.StepFixed();
        // Advanced after the hooks, so code inside a step reads the time at which that step began.
        m_Time.fixedTime += fixedDt;
        m_Time.inFixedStep = false;
    }
    // Fixed steps overwrote deltaTime, so the frame's own value is put back before Update.
    m_Time.deltaTime = frameDelta;

    RunPhase(UpdatePhase);
    m_Routines.Step();
    for (auto& system : m_Systems) system->OnAfterUpdate(*this);
    RunPhase(LatePhase);
    for (auto& system : m_Systems) system->OnAfterLateUpdate(*this);
    for (auto& system : m_Systems) system->OnRender(*this);

    // Destruction waits until all phases and rendering are done, and the scene change follows it,
    // so no phase of this frame sees a half-replaced scene.
    FlushDestroyed();
    if (!m_PendingScene.empty()) FinishSceneLoad();
    for (auto& system : m_Systems) system->OnEndOfFrame(*this);
}

// ---- application notices ----

template <typename Fn>
void World::ForEachLiveComponent(Fn&& fn) {
    // Targets are gathered as handles before any call, because a hook may create, destroy or
    // disable objects. Each one is resolved and checked for being live again just before its turn,
    // and components added meanwhile are not notified.
    std::vector<HandleId> targets;
    struct Collect {
        static void Run(GameObject& o, std::vector<HandleId>& out) {
            for (auto& c : o.m_Components)
                if (c->m_Live) out.push_back(c->Handle());
            for (Transform* child : o.GetTransform().Children()) Run(child->GetGameObject(), out);
        }
    };
    for (Scene* scene : {m_Active.get(), m_Persistent.get()})
        for (GameObject* root : scene->Roots()) Collect::Run(*root, targets);
    for (HandleId id : targets)
        if (auto* c = static_cast<Component*>(HandleTable::Resolve(id)); c && c->m_Live) fn(*c);
}

void World::SendApplicationFocus(bool hasFocus) {
    ForEachLiveComponent([&](Component& c) { c.OnApplicationFocus(hasFocus); });
}

void World::SendApplicationPause(bool paused) {
    ForEachLiveComponent([&](Component& c) { c.OnApplicationPause(paused); });
}

void World::SendApplicationQuit() {
    ForEachLiveComponent([](Component& c) { c.OnApplicationQuit(); });
}

}  // namespace engine
